// DemoMover: the demo scene's steerable box. The movement joystick (mouse, keys A/D/W, a
// gamepad's left stick, or a finger) sets the body's horizontal velocity, and pushing it up
// jumps from the ground; the aim joystick turns the pointer child toward where it points.
#include <cmath>

#include <glm/glm.hpp>

#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class DemoMover : public Component {
public:
    // Scene values.
    Ref<Joystick> joystick;  // moves the body
    Ref<Joystick> aim;       // turns the pointer
    Ref<GameObject> pointer;
    float speed = 4.0f;      // units per second at full deflection
    float jumpSpeed = 7.0f;  // upward speed of a jump

    // Jumps if the body is resting (its vertical speed is about zero). Operation "Jump".
    void Jump() {
        Rigidbody2D* b = body_.get();
        if (!b) return;
        glm::vec2 v = b->velocity();
        if (std::abs(v.y) < 0.05f) b->setVelocity({v.x, jumpSpeed});
    }

    // Creation step: finds the body on this object.
    void start() override { body_ = Ref<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>()); }

    // Each physics step: the movement stick sets the horizontal speed; up jumps.
    void fixedUpdate() override {
        Joystick* j = joystick.get();
        Rigidbody2D* b = body_.get();
        if (!b || !j) return;
        glm::vec2 v = b->velocity();
        b->setVelocity({j->Horizontal() * speed, v.y});
        if (j->Vertical() > 0.5f) Jump();
    }

    // Each frame: the pointer turns toward the aim stick while it is pushed.
    void update(float) override {
        Joystick* a = aim.get();
        GameObject* p = pointer.get();
        if (!a || !p) return;
        const glm::vec2 d{a->Horizontal(), a->Vertical()};
        if (glm::length(d) < 0.2f) return;
        p->transform().setLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(d.y, d.x))});
    }

private:
    Ref<Rigidbody2D> body_;
};

PUSTOSH_REGISTER {
    reflect::type<DemoMover>("DemoMover", "engine")
        .field("joystick", &DemoMover::joystick)
        .field("aim", &DemoMover::aim)
        .field("pointer", &DemoMover::pointer)
        .field("speed", &DemoMover::speed)
        .field("jumpSpeed", &DemoMover::jumpSpeed)
        .op("Jump", &DemoMover::Jump);
}

}  // namespace pustosh
