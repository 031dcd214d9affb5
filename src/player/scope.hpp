#pragma once
// The aim marker: a world object with its own 2D body, steered by the aim joystick. It always
// moves at full `speed` in the pushed direction, whatever the push's strength, and stops at
// once when the joystick is let go.
//
// The marker is also carried with the character it aims for (`player`): each fixed step it moves
// by the character's own displacement as well, so running never leaves it behind, and it is kept
// inside `reachMin` … `reachMax` around the character, the part of the view it stays on. Any
// placement of the character (spawn, respawn) is followed the same way; `follow()` does it at once.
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

    Ref<Joystick> joystick;            // the aim joystick (scene value)
    float speed = 10.0f;               // units per second (scene value)
    glm::vec2 moveInput{0.0f};         // last axis values (horizontal, vertical)
    glm::vec2 moveVelocity{0.0f};      // the marker's velocity
    Ref<Rigidbody2D> rb;               // the marker's body, taken at creation
    Ref<GameObject> player;            // the character the marker is carried with (scene value)
    glm::vec2 reachMin{-7.0f, -3.0f};  // the marker's place around the character (scene values)
    glm::vec2 reachMax{7.0f, 6.0f};

    // The velocity for a push: full speed along the push, zero for a push shorter than kStillLength.
    static glm::vec2 velocityFor(glm::vec2 input, float speed);

    // Early creation step: notes where the character stands.
    void awake() override;
    // Creation step: takes the body of the marker object and comes along with the character.
    void start() override;
    // Each frame: reads the joystick and works out the velocity.
    void update(float dt) override;
    // Each fixed step: moves the body by one step of the velocity, carried with the character.
    void fixedUpdate() override;
    // Brings the marker along with its character now, at the same place around it (kept inside
    // the reach): what every placement of the character calls.
    void follow();

    // Where the marker goes: `from` carried by the character's move from `was` to `now`, plus
    // `step`, kept inside the reach around `now`.
    static glm::vec2 carried(glm::vec2 from, glm::vec2 was, glm::vec2 now, glm::vec2 step, glm::vec2 reachMin,
                             glm::vec2 reachMax);

  private:
    void moveTo(glm::vec2 p, bool now);  // now: placed at once, else swept by the body's next step
    glm::vec2 playerWas_{0.0f};          // the character's place at the last carry
    bool carrying_ = false;              // playerWas_ holds a place
};

}  // namespace pustosh
