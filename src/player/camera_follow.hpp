#pragma once
// The camera follower: each frame the camera eases toward the point (-10, y, z) of the followed
// object at `speed` per second. It works on the camera's own placement under its parent; in the
// game scenes the camera sits in a rig that follows the player sideways (FollowX), so this rule
// only decides the camera's height and its place inside the rig.
#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class CameraFollow : public Component {
  public:
    static constexpr float kTargetX = -10.0f;

    Ref<GameObject> player;        // the followed point (scene value)
    glm::vec3 playerVector{0.0f};  // the target point of this frame
    int speed = 5;                 // easing rate per second (scene value)

    // One easing step from `from` toward `to` with t = speed * dt kept within 0..1.
    static glm::vec3 ease(const glm::vec3& from, const glm::vec3& to, int speed, float dt);

    // Each frame: moves the camera toward the followed point.
    void update(float dt) override;
    // Puts the camera at the followed point at once (after the player was placed elsewhere).
    void snap();
};

}  // namespace pustosh
