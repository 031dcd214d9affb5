/*
 * Passes bullets that enter this trigger to the player's takeRound, then ends them. The player is
 * either set beforehand or found among the parents in start.
 */
#include "player/hit_area.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "player/player.hpp"
#include "weapons/projectile.hpp"

namespace pustosh {

void PlayerHitArea::start() {
    if (player) return;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Player* p = o->getComponent<Player>()) {
            player = Ref<Player>(p);
            return;
        }
}

void PlayerHitArea::onTriggerEnter(Collider& other) {
    Player* p = player.get();
    GameObject& round = other.gameObject();
    auto* bullet = round.getComponent<Bullet>();
    if (!p || !bullet) return;
    // The player's own bullets fly on through the area.
    if (firedBy(round, p->gameObject())) return;
    p->takeRound(round);
    // Comes after takeRound, which still reads the round's tag and position; the bullet ends even
    // where no health is lost.
    bullet->DestroyBullet();
}

PUSTOSH_REGISTER {
    reflect::type<PlayerHitArea>("PlayerHitArea", "player").field("player", &PlayerHitArea::player);
}

}  // namespace pustosh
