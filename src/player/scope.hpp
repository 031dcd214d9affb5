#pragma once
// The aim marker: a world object with its own 2D body, steered by the aim joystick. It always
// moves at full `speed` in the pushed direction, whatever the push's strength, and stops at
// once when the joystick is let go.
#include <glm/glm.hpp>

#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class Scope : public Component {
  public:
    // Below this push length the marker stands still.
    static constexpr float kStillLength = 0.00001f;

    Ref<Joystick> joystick;        // the aim joystick (scene value)
    float speed = 10.0f;           // units per second (scene value)
    glm::vec2 moveInput{0.0f};     // last axis values (horizontal, vertical)
    glm::vec2 moveVelocity{0.0f};  // the marker's velocity
    Ref<Rigidbody2D> rb;           // the marker's body, taken at creation

    // The velocity for a push: full speed along the push, zero for a push shorter than kStillLength.
    static glm::vec2 velocityFor(glm::vec2 input, float speed);

    // Creation step: takes the body of the marker object.
    void start() override;
    // Each frame: reads the joystick and works out the velocity.
    void update(float dt) override;
    // Each fixed step: moves the body by one step of the velocity.
    void fixedUpdate() override;
};

}  // namespace pustosh
