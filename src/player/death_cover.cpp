/*
 * Switches a control off while the player is dead and back on afterwards, with hid_ remembering
 * whether this component did the switching.
 */
#include "player/death_cover.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "player/player.hpp"

namespace pustosh {

void DeathCover::update(float) {
    const Player* p = player.get();
    GameObject* t = target.get();
    if (!p || !t) return;
    if (p->dead()) {
        // A control that was already off is not claimed, so the respawn leaves it off.
        if (t->activeSelf()) {
            t->setActive(false);
            hid_ = true;
        }
    } else if (hid_) {
        t->setActive(true);
        hid_ = false;
    }
}

PUSTOSH_REGISTER {
    reflect::type<DeathCover>("DeathCover", "player")
        .field("player", &DeathCover::player)
        .field("target", &DeathCover::target);
}

}  // namespace pustosh
