/*
 * Copies the soldier's position onto this object on every update, z included, and does nothing
 * when the reference resolves to null.
 */
#include "player/pravo_levo_go.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void PravoLevoGo::update(float) {
    if (GameObject* s = soldier.get()) transform().setPosition(s->transform().position());
}

PUSTOSH_REGISTER {
    reflect::type<PravoLevoGo>("PravoLevoGo", "player").field("soldier", &PravoLevoGo::soldier);
}

}  // namespace pustosh
