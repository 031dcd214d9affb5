/*
 * Finds the player by tag afresh on each call, so callers need not keep a pointer.
 */
#include "items/money.hpp"

#include "platform/scene/scene.hpp"
#include "player/player.hpp"

namespace pustosh {

Player* scenePlayer(const Scene& scene) {
    GameObject* p = scene.findWithTag("Player");
    return p ? p->getComponent<Player>() : nullptr;
}

}  // namespace pustosh
