#include "player/placement.hpp"

#include "platform/scene/game_object.hpp"
#include "player/player.hpp"

namespace pustosh {

namespace {

bool isAncestorOf(const GameObject* a, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}

void moveBy(GameObject* o, const glm::vec3& delta) {
    if (o) o->transform().setPosition(o->transform().position() + delta);
}

}  // namespace

void placePlayer(Player& player, const glm::vec3& where) {
    GameObject& self = player.gameObject();
    const glm::vec3 from = self.transform().position();
    const glm::vec3 delta{where.x - from.x, where.y - from.y, 0.0f};
    self.transform().setPosition({where.x, where.y, from.z});
    GameObject* marker = player.scopebutton.get();
    if (marker && !isAncestorOf(&self, marker)) moveBy(marker, delta);
    // The camera rides in a rig that follows the player sideways while the camera itself eases to
    // the player's height: the rig is carried sideways, the camera up or down. A camera without
    // such a rig is carried whole.
    GameObject* cam = player.main.get();
    if (!cam || isAncestorOf(&self, cam)) return;
    GameObject* rig = cam->parent();
    if (rig && !isAncestorOf(rig, &self)) {
        moveBy(rig, {delta.x, 0.0f, 0.0f});
        moveBy(cam, {0.0f, delta.y, 0.0f});
    } else {
        moveBy(cam, delta);
    }
}

}  // namespace pustosh
