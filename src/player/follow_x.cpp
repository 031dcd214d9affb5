/*
 * Copies a target's world x, plus an offset, onto this object at creation and on every update.
 */
#include "player/follow_x.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void FollowX::follow() {
    GameObject* t = target.get();
    if (!t) return;
    // Starting from the current position keeps y and z; without a target nothing moves.
    glm::vec3 p = transform().position();
    p.x = t->transform().position().x + offset;
    transform().setPosition(p);
}

void FollowX::start() {
    follow();
}

void FollowX::update(float) {
    follow();
}

PUSTOSH_REGISTER {
    reflect::type<FollowX>("FollowX", "engine")
        .field("target", &FollowX::target)
        .field("offset", &FollowX::offset);
}

}  // namespace pustosh
