#pragma once
// A rigid body for the colliders of its object and its children. Dynamic bodies fall and are
// pushed by contacts; kinematic bodies move only by their velocity or by code; static bodies
// stay where code puts them. Colliders with no Rigidbody2D on their object or a parent are
// parts of a static body of their own.
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

namespace pustosh {

// Written in data as "dynamic", "kinematic" or "static".
enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    // A copy of a template's prototype, which has no body yet: the same fields and pending values.
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    // Scene values. Changes made after the body exists take effect at the next physics step
    // (each setter tells the physics world, which looks only at bodies told so).
    BodyType type() const { return bodyType_; }
    void setBodyType(BodyType t) { write(bodyType_, t); }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s) { write(gravityScale_, s); }
    float mass() const { return mass_; }
    void setMass(float m) { write(mass_, m); }
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d) { write(linearDrag_, d); }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on) { write(freezeRotation_, on); }
    // Continuous collision for fast movers.
    bool bullet() const { return bullet_; }
    void setBullet(bool on) { write(bullet_, on); }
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
    // Code that moves the body by its transform may say how fast it will travel (units per
    // second): its colliders are filed with room for that travel from the start. Only the work
    // of finding what they touch changes, never what they touch.
    void expectTravel(const glm::vec2& perSecond) { travel_ = perSecond; }
    glm::vec2 expectedTravel() const { return travel_; }

    // Called by the engine when the component becomes active / inactive / removed.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: the physics world's record of the body, null while disabled.
    void* body() const { return body_; }
    // Internal: a velocity or move waits for the next step.
    bool hasPending() const { return hasPendingVelocity_ || hasPendingAngular_ || hasPendingMove_; }
    void setBody(void* b) { body_ = b; }

private:
    void queuePending();  // with the physics world, once it has a body
    void changed() {
        if (body_) changedInWorld();
    }
    template <class V>
    void write(V& field, const std::type_identity_t<V>& v) {
        field = v;
        changed();
    }
    void changedInWorld();
    void* body_ = nullptr;
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    bool freezeRotation_ = true;
    bool bullet_ = false;
    glm::vec2 pendingVelocity_{0.0f};
    bool hasPendingVelocity_ = false;
    float pendingAngular_ = 0.0f;
    bool hasPendingAngular_ = false;
    glm::vec2 pendingMove_{0.0f};
    bool hasPendingMove_ = false;
    glm::vec2 travel_{0.0f};
    friend struct PhysicsWorld_Access;
};

// "dynamic" / "kinematic" / "static".
const char* bodyTypeName(BodyType t);

}  // namespace pustosh
