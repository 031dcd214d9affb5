#pragma once
// A rigid body for the colliders of its object and its children. Dynamic bodies fall and are
// pushed by contacts; kinematic bodies move only by their velocity or by code; static bodies
// stay where code puts them. Colliders with no Rigidbody2D on their object or a parent are
// parts of a static body of their own.
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

namespace pustosh {

// Written in data as "dynamic", "kinematic" or "static".
enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    // Scene values. Changes made after the body exists take effect at the next physics step.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    bool freezeRotation = true;
    bool bullet = false;  // continuous collision for fast movers

    BodyType type() const { return bodyType; }
    void setBodyType(BodyType t) { bodyType = t; }
    glm::vec2 velocity() const;
    void setVelocity(const glm::vec2& v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // Force for the next physics step (call from fixedUpdate), and an instant change of momentum.
    void addForce(const glm::vec2& f);
    void addImpulse(const glm::vec2& impulse);
    // Moves the body to a world point during the next step (kinematic movers): the body sweeps
    // there with the velocity that reaches it in one step, then keeps its own velocity again.
    void movePosition(const glm::vec2& p);
    // World position of the body (the object's position while no body exists).
    glm::vec2 position() const;

    // Called by the engine when the component becomes active / inactive / removed.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: the Box2D body (b2Body*), null while disabled.
    void* body() const { return body_; }
    // Internal: a velocity or move waits for the next step.
    bool hasPending() const { return hasPendingVelocity_ || hasPendingAngular_ || hasPendingMove_; }
    void setBody(void* b) { body_ = b; }

private:
    void queuePending();  // with the physics world, once it has a body
    void* body_ = nullptr;
    glm::vec2 pendingVelocity_{0.0f};
    bool hasPendingVelocity_ = false;
    float pendingAngular_ = 0.0f;
    bool hasPendingAngular_ = false;
    glm::vec2 pendingMove_{0.0f};
    bool hasPendingMove_ = false;
    friend struct PhysicsWorld_Access;
};

// "dynamic" / "kinematic" / "static".
const char* bodyTypeName(BodyType t);

}  // namespace pustosh
