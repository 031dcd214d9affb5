/*
 * Joins a collider component to the physics world. Enabling adds it, disabling or destroying it
 * takes it out, and a non-null proxy_ marks it as being in. A setter only queues the collider for
 * a later look, so the queries here flush pending work before they read Box2D state. The
 * registration at the end exposes the fields, with limits on sizes and offset.
 */
#include "platform/physics/collider.hpp"

#include <atomic>

#include "platform/physics/physics_impl.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

Collider::Collider(ColliderShape shape) : serial_(nextSerial++), shape_(shape) {}

// fixture_ and proxy_ are left out and stay null: a copy sharing the prototype's proxy would
// remove the prototype from the world when deleted.
Collider::Collider(const Collider& p)
    : Component(p),
      serial_(nextSerial++),
      shape_(p.shape_),
      isTrigger_(p.isTrigger_),
      offset_(p.offset_),
      friction_(p.friction_),
      bounciness_(p.bounciness_) {}

Collider::~Collider() {
    // A scene torn down deletes its objects without switching them off first.
    if (proxy_) scene().physics().impl().removeCollider(*this);
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}
bool Collider::compareTag(std::string_view t) const {
    return gameObject().compareTag(t);
}

// In the world, the answer comes from the body the proxy is attached to. Otherwise, or when that
// body has no Rigidbody2D, the search climbs from this object through its parents and skips bodies
// that are not active and enabled.
Rigidbody2D* Collider::attachedRigidbody() const {
    if (proxy_) {
        scene().physics().impl().flush();
        if (proxy_->body) return proxy_->body->rb;
    }
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::overlapPoint(const glm::vec2& p) const {
    if (!proxy_) return false;
    scene().physics().impl().flush();
    // Tested after the flush, since pending work can change which body the proxy has.
    if (!proxy_->body) return false;
    const b2Transform& xf = proxy_->body->xf();
    for (int i = 0; i < proxy_->partCount; ++i)
        if (proxy_->parts[static_cast<size_t>(i)].shape().TestPoint(xf, {p.x, p.y})) return true;
    return false;
}

void Collider::onEnable() {
    scene().physics().impl().addCollider(*this);
}
void Collider::onDisable() {
    scene().physics().impl().removeCollider(*this);
}
void Collider::onDestroy() {
    scene().physics().impl().removeCollider(*this);
}
void Collider::refreshShape() {
    scene().physics().impl().markDirty(*this);
}
// Dereferences proxy_ unchecked; changed() calls this only while it is non-null.
void Collider::changedInWorld() {
    scene().physics().impl().queueSync(*proxy_);
}

namespace {

// The fields every collider type shares, then the type's own.
template <class T>
reflect::TypeBuilder<T> colliderType(const char* name) {
    // Each within() limits the property named just before it.
    return reflect::type<T>(name, "engine")
        .copiedFromPrototype()
        .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("offset", &Collider::offset, &Collider::setOffset)
        .within(-physics_detail::kMaxExtent, physics_detail::kMaxExtent)
        .property("friction", &Collider::friction, &Collider::setFriction)
        .property("bounciness", &Collider::bounciness, &Collider::setBounciness);
}

}  // namespace

PUSTOSH_REGISTER {
    // Sizes as physics can take them: see physics_impl.hpp.
    constexpr double kMax = physics_detail::kMaxExtent;
    colliderType<BoxCollider2D>("BoxCollider2D")
        .property("size", &BoxCollider2D::size, &BoxCollider2D::setSize)
        .within(0, kMax);
    colliderType<CircleCollider2D>("CircleCollider2D")
        .property("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius)
        .within(0, kMax);
    colliderType<CapsuleCollider2D>("CapsuleCollider2D")
        .property("size", &CapsuleCollider2D::size, &CapsuleCollider2D::setSize)
        .within(0, kMax)
        .property("horizontal", &CapsuleCollider2D::horizontal, &CapsuleCollider2D::setHorizontal);
}

}  // namespace pustosh
