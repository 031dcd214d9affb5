/*
 * Registers Respawn and carries out its one operation, which places a template's instance at
 * another object's position.
 */
#include "npc/npc_respawn.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void Respawn::RespawnNPC() {
    const GameObject* at = resppoint.get();
    // Both references are checked before use, so an incomplete setup creates nothing.
    if (!npc || !at) return;
    scene().instantiate(*npc, at->transform().position(), transform().rotation());
}

PUSTOSH_REGISTER {
    reflect::type<Respawn>("Respawn", "npc")
        .field("npc", &Respawn::npc)
        .field("resppoint", &Respawn::resppoint)
        .op("RespawnNPC", &Respawn::RespawnNPC);
}

}  // namespace pustosh
