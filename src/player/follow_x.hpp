#pragma once
// A rig that keeps its world x at the x of a target plus an offset and leaves its own y and z
// alone. The game scenes hang the camera in one so that the view scrolls sideways with the
// player while the camera's own follower eases its height.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class FollowX : public Component {
  public:
    Ref<GameObject> target;  // the object followed sideways (scene value)
    float offset = 0.0f;     // added to the target's x (scene value)

    // Creation step: takes its place at once, so the first frame already shows the target.
    void start() override;
    // Each frame, after the fixed steps have moved the target: follows its x.
    void update(float dt) override;

  private:
    void follow();
};

}  // namespace pustosh
