#pragma once
// Creates one NPC at a point when told to; RespawnNPC is bound in scene data (an animation
// event, a control), never called by other code.
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Respawn : public Component {
  public:
    TemplateRef npc;
    Ref<GameObject> resppoint;

    // Creates `npc` at `resppoint` with this object's rotation; nothing without either.
    void RespawnNPC();
};

}  // namespace pustosh
