#pragma once
// Keeps its object's world rotation fixed whatever way its parent turns. A soldier turns 180
// degrees about y to face the other way; the points it holds its gun toward while walking (left
// and right of it) hang under one of these so that left stays left.
#include <glm/glm.hpp>

#include "npc/steady_transform.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

class HoldWorldRotation : public Component {
  public:
    glm::vec3 euler{0.0f};  // world rotation kept, Euler degrees (scene value)

    // Creation step and each frame: back to the kept rotation.
    void start() override;
    void update(float dt) override;

  private:
    SteadyRotation hold_;
    bool quatReady_ = false;
    glm::vec3 quatOf_{0.0f};  // the `euler` that quat_ was made from
    glm::quat quat_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace pustosh
