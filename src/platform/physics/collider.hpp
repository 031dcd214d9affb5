#pragma once
// Colliders: solid shapes or trigger areas (isTrigger). A trigger area reports enter, stay
// (every fixed step) and exit to the components of both objects, with the other collider.
// An object's colliders attach to the nearest Rigidbody2D on it or its parents; colliders
// without one are static. Shapes follow the object's world scale (absolute x and y) and its
// mirroring: on an object turned 180 degrees about y the offset's x flips.
//
// Field changes (size, radius, offset, isTrigger, friction, bounciness, the object's layer)
// are picked up at the next physics step: each setter (and so reflection, templates and the
// admin panel) tells the physics world, which looks only at colliders told so and at those whose
// object moved. refreshShape() forces a rebuild (also after moving the object under or out of a
// Rigidbody2D with setParent).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"

namespace pustosh {

class Rigidbody2D;
enum class ColliderShape : std::uint8_t { Box, Circle, Capsule };
namespace physics_detail {
struct Proxy;
}

class Collider : public Component {
public:
    explicit Collider(ColliderShape shape = ColliderShape::Box);
    // A copy of a template's prototype: the same fields, its own creation number, not in the world.
    Collider(const Collider& prototype);
    ~Collider() override;
    ColliderShape shape() const { return shape_; }

    // Scene values.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on) { write(isTrigger_, on); }
    const glm::vec2& offset() const { return offset_; }
    void setOffset(const glm::vec2& o) { write(offset_, o); }
    float friction() const { return friction_; }
    void setFriction(float f) { write(friction_, f); }
    float bounciness() const { return bounciness_; }
    void setBounciness(float b) { write(bounciness_, b); }

    // The scene tag of the object this collider is on: what contact handlers test.
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;
    // The nearest live Rigidbody2D on this object or a parent, or null (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // Whether the collider is switched on and part of the physics world.
    bool inWorld() const { return proxy_ != nullptr; }
    bool overlapPoint(const glm::vec2& worldPoint) const;

    // Called by the engine when the component becomes active / inactive / removed.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Internal: the (first) Box2D fixture (b2Fixture*), null while switched off.
    void* fixture() const { return fixture_; }
    void setFixture(void* f) { fixture_ = f; }
    // Rebuild the shape at the next step (or query) after a field changed.
    void refreshShape();

    // Internal bookkeeping of the physics world.
    physics_detail::Proxy* proxy() const { return proxy_; }
    void setProxy(physics_detail::Proxy* p) { proxy_ = p; }
    // Creation order of the collider: ties in queries and the order of trigger events.
    std::uint64_t serial() const { return serial_; }

protected:
    void* fixture_ = nullptr;
    // A field that shapes the collider was written: the physics world looks at it at the next step.
    void changed() {
        if (proxy_) changedInWorld();
    }
    template <class V>
    void write(V& field, const std::type_identity_t<V>& v) {
        field = v;
        changed();
    }

private:
    void changedInWorld();
    physics_detail::Proxy* proxy_ = nullptr;
    std::uint64_t serial_;
    ColliderShape shape_;
    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
};

class BoxCollider2D : public Collider {
public:
    const glm::vec2& size() const { return size_; }
    void setSize(const glm::vec2& s) { write(size_, s); }

private:
    glm::vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider {
public:
    CircleCollider2D() : Collider(ColliderShape::Circle) {}
    float radius() const { return radius_; }
    void setRadius(float r) { write(radius_, r); }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider2D : public Collider {
public:
    CapsuleCollider2D() : Collider(ColliderShape::Capsule) {}
    const glm::vec2& size() const { return size_; }
    void setSize(const glm::vec2& s) { write(size_, s); }
    // Vertical by default: the round ends at top and bottom.
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { write(horizontal_, on); }

private:
    glm::vec2 size_{0.5f, 1.0f};
    bool horizontal_ = false;
};

}  // namespace pustosh
