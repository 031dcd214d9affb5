#pragma once
// A rigid body for the colliders of its object and its children.
#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

namespace pustosh {

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    // Scene values.
    std::string bodyType = "dynamic";  // "dynamic", "kinematic" or "static"
    float gravityScale = 1.0f;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    bool freezeRotation = true;
    bool bullet = false;  // continuous collision for fast movers

    BodyType type() const;
    glm::vec2 velocity() const;
    void setVelocity(const glm::vec2& v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void addForce(const glm::vec2& f);
    void addImpulse(const glm::vec2& impulse);
    // Moves the body to a world point at the next step (kinematic movers).
    void movePosition(const glm::vec2& p);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: the Box2D body (b2Body*), null while disabled.
    void* body() const { return body_; }
    void setBody(void* b) { body_ = b; }

private:
    void* body_ = nullptr;
    glm::vec2 pendingVelocity_{0.0f};
    bool hasPendingVelocity_ = false;
    friend struct PhysicsWorld_Access;
};

}  // namespace pustosh
