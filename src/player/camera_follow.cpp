/*
 * Moves a camera toward a followed object's height and depth at a fixed x. Both update and snap
 * rebuild playerVector from the object's current position; update takes one easing step and snap
 * lands on it directly.
 */
#include "player/camera_follow.hpp"

#include <algorithm>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

glm::vec3 CameraFollow::ease(const glm::vec3& from, const glm::vec3& to, int rate, float dt) {
    // At speed 5 a 0.02 s frame covers a tenth of the remaining distance, and frames of 0.2 s or
    // longer land on the target without passing it.
    const float t = std::clamp(static_cast<float>(rate) * dt, 0.0f, 1.0f);
    return from + (to - from) * t;
}

void CameraFollow::update(float dt) {
    GameObject* followed = player.get();
    if (!followed) return;
    const glm::vec3 p = followed->transform().position();
    playerVector = {kTargetX, p.y, p.z};
    transform().setLocalPosition(ease(transform().localPosition(), playerVector, speed, dt));
}

void CameraFollow::snap() {
    GameObject* followed = player.get();
    if (!followed) return;
    const glm::vec3 p = followed->transform().position();
    playerVector = {kTargetX, p.y, p.z};
    transform().setLocalPosition(playerVector);
}

PUSTOSH_REGISTER {
    reflect::type<CameraFollow>("CameraFollow", "player")
        .field("player", &CameraFollow::player)
        .field("playerVector", &CameraFollow::playerVector)
        .field("speed", &CameraFollow::speed);
}

}  // namespace pustosh
