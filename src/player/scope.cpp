/*
 * Keeps a steered marker within a box around a character. The update method turns the joystick
 * into moveVelocity each frame, and fixedUpdate spends it in fixed steps together with the
 * character's displacement since playerWas_. The awake, follow and fixedUpdate methods share
 * playerWas_ and carrying_: each stores the place it has accounted for, so a displacement is
 * applied once.
 */
#include "player/scope.hpp"

#include <cmath>

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

glm::vec2 Scope::velocityFor(glm::vec2 input, float speedValue) {
    const float length = std::sqrt(input.x * input.x + input.y * input.y);
    // Dividing by the length gives a unit direction, so a push of (0.3, 0.4) at speed 10 yields
    // (6, 8). The threshold also keeps a zero push from dividing by zero.
    if (length > kStillLength) return input / length * speedValue;
    return {0.0f, 0.0f};
}

glm::vec2 Scope::carried(glm::vec2 from, glm::vec2 was, glm::vec2 now, glm::vec2 step, glm::vec2 lo,
                         glm::vec2 hi) {
    // The offset from the character's new place is what gets clamped. On x, with from 5, was 2,
    // now 4 and step 0.2, it is 3.2, inside -7 to 7, so the marker lands at 7.2.
    const glm::vec2 around = from + (now - was) + step - now;
    return now + glm::clamp(around, lo, hi);
}

void Scope::awake() {
    // Where the character stands in the scene data, before any creation step places it: a
    // spawn at the character's creation then carries the marker along.
    if (GameObject* p = player.get()) {
        playerWas_ = glm::vec2(p->transform().position());
        carrying_ = true;
    }
}

void Scope::start() {
    rb = Ref<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    follow();
}

void Scope::moveTo(glm::vec2 next, bool now) {
    Rigidbody2D* body = rb.get();
    if (body && !now) {
        body->movePosition(next);
        return;
    }
    // The marker keeps its own z, as the carry works only on x and y.
    const glm::vec3 here = transform().position();
    transform().setPosition({next.x, next.y, here.z});
}

void Scope::follow() {
    GameObject* p = player.get();
    if (!p) return;
    const glm::vec2 now(p->transform().position());
    // With no earlier place noted the displacement is zero, and only the clamp can move the
    // marker.
    const glm::vec2 was = carrying_ ? playerWas_ : now;
    moveTo(carried(glm::vec2(transform().position()), was, now, {0.0f, 0.0f}, reachMin, reachMax), true);
    playerWas_ = now;
    carrying_ = true;
}

void Scope::update(float) {
    const Joystick* j = joystick.get();
    moveInput = j ? glm::vec2(j->Horizontal(), j->Vertical()) : glm::vec2(0.0f);
    moveVelocity = velocityFor(moveInput, speed);
}

void Scope::fixedUpdate() {
    const glm::vec3 here = transform().position();
    const glm::vec2 step = moveVelocity * Engine::kFixedStep;
    GameObject* p = player.get();
    if (!p) {
        // A marker on its own moves by its velocity alone.
        const glm::vec2 next = glm::vec2(here) + step;
        if (Rigidbody2D* body = rb.get())
            body->movePosition(next);
        else
            transform().setPosition({next.x, next.y, here.z});
        return;
    }
    const glm::vec2 now(p->transform().position());
    const glm::vec2 was = carrying_ ? playerWas_ : now;
    moveTo(carried(glm::vec2(here), was, now, step, reachMin, reachMax), false);
    playerWas_ = now;
    carrying_ = true;
}

PUSTOSH_REGISTER {
    reflect::type<Scope>("Scope", "player")
        .field("joystick", &Scope::joystick)
        .field("speed", &Scope::speed)
        .field("moveInput", &Scope::moveInput)
        .field("moveVelocity", &Scope::moveVelocity)
        .field("rb", &Scope::rb)
        .field("player", &Scope::player)
        .field("reachMin", &Scope::reachMin)
        .field("reachMax", &Scope::reachMax)
        .op("follow", &Scope::follow);
}

}  // namespace pustosh
