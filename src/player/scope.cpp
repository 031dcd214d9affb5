#include "player/scope.hpp"

#include <cmath>

#include "platform/app/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

glm::vec2 Scope::velocityFor(glm::vec2 input, float speedValue) {
    const float length = std::sqrt(input.x * input.x + input.y * input.y);
    if (length > kStillLength) return input / length * speedValue;
    return {0.0f, 0.0f};
}

void Scope::start() {
    rb = Ref<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
}

void Scope::update(float) {
    const Joystick* j = joystick.get();
    moveInput = j ? glm::vec2(j->Horizontal(), j->Vertical()) : glm::vec2(0.0f);
    moveVelocity = velocityFor(moveInput, speed);
}

void Scope::fixedUpdate() {
    const glm::vec3 here = transform().position();
    const glm::vec2 next = glm::vec2(here) + moveVelocity * Engine::kFixedStep;
    if (Rigidbody2D* body = rb.get())
        body->movePosition(next);
    else
        transform().setPosition({next.x, next.y, here.z});  // a marker without a body moves its placement
}

PUSTOSH_REGISTER {
    reflect::type<Scope>("Scope", "player")
        .field("joystick", &Scope::joystick)
        .field("speed", &Scope::speed)
        .field("moveInput", &Scope::moveInput)
        .field("moveVelocity", &Scope::moveVelocity)
        .field("rb", &Scope::rb);
}

}  // namespace pustosh
