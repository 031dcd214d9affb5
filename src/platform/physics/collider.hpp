#pragma once
// Colliders: solid shapes or trigger areas (isTrigger). A trigger area reports enter, stay
// (every fixed step) and exit to the components of both objects, with the other collider.
// An object's colliders attach to the nearest Rigidbody2D on it or its parents; colliders
// without one are static.
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

namespace pustosh {

class Rigidbody2D;

class Collider : public Component {
public:
    ~Collider() override;

    // Scene values.
    bool isTrigger = false;
    glm::vec2 offset{0.0f};
    float friction = 0.4f;
    float bounciness = 0.0f;

    // The scene tag of the object this collider is on: what contact handlers test.
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;
    Rigidbody2D* attachedRigidbody() const;
    bool overlapPoint(const glm::vec2& worldPoint) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: the Box2D fixture (b2Fixture*), null while switched off.
    void* fixture() const { return fixture_; }
    void setFixture(void* f) { fixture_ = f; }
    // Rebuild the shape after a field changed (size, radius, offset, isTrigger).
    void refreshShape();

protected:
    void* fixture_ = nullptr;
};

class BoxCollider2D : public Collider {
public:
    glm::vec2 size{1.0f, 1.0f};
};

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider2D : public Collider {
public:
    glm::vec2 size{0.5f, 1.0f};
    bool horizontal = false;  // vertical by default: the round ends at top and bottom
};

}  // namespace pustosh
