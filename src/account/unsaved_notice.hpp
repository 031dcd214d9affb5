#pragma once
// The small notice that the profile is not saved yet: shown while the profile service has not
// confirmed every write (it cannot be reached; the writes wait and go out when it answers).
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class UnsavedNotice : public Component {
  public:
    Ref<GameObject> notice;  // the object shown while writes wait (scene value)
    void update(float dt) override;
};

}  // namespace pustosh
