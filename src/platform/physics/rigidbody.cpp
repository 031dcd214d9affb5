/*
 * Gives game code control of one physics body through the scene's physics world, and registers the
 * component's properties for data files. Enabling asks the world for a body record; disabling and
 * destroying hand it back. While a record exists, velocities, forces and impulses go straight to
 * the body, whereas a position move waits for the next step. Without one, velocities are kept as
 * pending values, moves go to the transform, and forces and impulses are dropped.
 */
#include "platform/physics/rigidbody.hpp"

#include <cmath>

#include "platform/physics/physics_impl.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
// Radians per degree: callers use degrees per second and the body uses radians, so 180 becomes
// about 3.14 on the way in and is divided back on the way out.
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
// Null while there is no body. The record may hold a b2Body or a FreeBody, so callers go through
// with() and generic lambdas that must compile for both.
physics_detail::Body* record(const Rigidbody2D& rb) {
    return static_cast<physics_detail::Body*>(rb.body());
}
}  // namespace

const char* bodyTypeName(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return "dynamic";
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Static:
            break;
    }
    return "static";
}

Rigidbody2D::~Rigidbody2D() {
    // A scene torn down deletes its objects without switching them off first.
    if (body_) scene().physics().impl().removeBody(*this);
}

void Rigidbody2D::onEnable() {
    scene().physics().impl().addBody(*this);
}
void Rigidbody2D::onDisable() {
    scene().physics().impl().removeBody(*this);
}
void Rigidbody2D::onDestroy() {
    scene().physics().impl().removeBody(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    if (auto* r = record(*this)) {
        b2Vec2 v = r->with([](const auto& b) { return b.GetLinearVelocity(); });
        return {v.x, v.y};
    }
    // A velocity set before the body exists reads back unchanged: after {3, 0} this returns {3,
    // 0}.
    return hasPendingVelocity_ ? pendingVelocity_ : glm::vec2(0.0f);
}

void Rigidbody2D::setVelocity(const glm::vec2& v) {
    if (auto* r = record(*this)) {
        const bool moved = r->with([&](auto& b) {
            // A static body ignores the velocity, and returning false also keeps it from being
            // reported as woken.
            if (b.GetType() == b2_staticBody) return false;
            b.SetLinearVelocity(physics_detail::saneVec({v.x, v.y}, physics_detail::kMaxSpeed));
            b.SetAwake(true);
            return true;
        });
        if (moved) scene().physics().impl().woke(*this);
        return;
    }
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
    queuePending();
}

float Rigidbody2D::angularVelocity() const {
    if (auto* r = record(*this)) return r->with([](const auto& b) { return b.GetAngularVelocity(); }) / kDeg;
    return hasPendingAngular_ ? pendingAngular_ / kDeg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (auto* r = record(*this)) {
        r->with([&](auto& b) {
            b.SetAngularVelocity(physics_detail::saneFloat(degreesPerSecond * kDeg, physics_detail::kMaxSpeed));
            b.SetAwake(true);
        });
        scene().physics().impl().woke(*this);
        return;
    }
    // Stored in radians already, because the step hands the pending value to the body without
    // converting it.
    pendingAngular_ = degreesPerSecond * kDeg;
    hasPendingAngular_ = true;
    queuePending();
}

void Rigidbody2D::addForce(const glm::vec2& f) {
    if (auto* r = record(*this)) {
        r->with([&](auto& b) { b.ApplyForceToCenter(physics_detail::saneVec({f.x, f.y}, 1.0e9f), true); });
        // Tells the next step to clear forces afterwards; without the flag this force would go on
        // acting in later steps. An impulse needs no flag, as it changes the velocity at once.
        scene().physics().impl().forcesApplied = true;
        scene().physics().impl().woke(*this);
    }
}

void Rigidbody2D::addImpulse(const glm::vec2& impulse) {
    if (auto* r = record(*this)) {
        r->with([&](auto& b) {
            b.ApplyLinearImpulseToCenter(physics_detail::saneVec({impulse.x, impulse.y}, 1.0e9f), true);
        });
        scene().physics().impl().woke(*this);
    }
}

void Rigidbody2D::movePosition(const glm::vec2& p) {
    if (!body_) {
        glm::vec3 wp = transform().position();
        transform().setPosition({p.x, p.y, wp.z});
        return;
    }
    // The step turns the move into a velocity for that step alone, then restores the old one: 0.1
    // units with a step of 0.02 gives a speed of 5. Static bodies and moves too long for one Box2D
    // step jump instead. A second call before the step replaces the first target.
    pendingMove_ = p;
    hasPendingMove_ = true;
    queuePending();
}

void Rigidbody2D::changedInWorld() {
    scene().physics().impl().queueSettings(*this);
}

void Rigidbody2D::queuePending() {
    if (body_) scene().physics().impl().queuePending(*this);
}

glm::vec2 Rigidbody2D::position() const {
    if (auto* r = record(*this)) {
        b2Vec2 p = r->xf().p;
        return {p.x, p.y};
    }
    glm::vec3 wp = transform().position();
    return {wp.x, wp.y};
}

}  // namespace pustosh

namespace pustosh::reflect {

template <>
struct Codec<BodyType> {
    static std::string name() { return "bodyType"; }
    static json get(const BodyType& t) { return bodyTypeName(t); }
    // Matches against bodyTypeName, so reading and writing share one spelling. Any other string or
    // a non-string reaches typeMismatch with the value untouched. A new body type must be added to
    // this list as well as to the switch.
    static void set(BodyType& t, const json& j, RefContext&) {
        if (j.is_string()) {
            for (BodyType c : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
                if (j.get<std::string>() == bodyTypeName(c)) {
                    t = c;
                    return;
                }
        }
        typeMismatch("\"dynamic\", \"kinematic\" or \"static\"", j);
    }
};

}  // namespace pustosh::reflect

namespace pustosh {

PUSTOSH_REGISTER {
    using RB = Rigidbody2D;
    reflect::type<Rigidbody2D>("Rigidbody2D", "engine")
        .copiedFromPrototype()
        .property("bodyType", &RB::type, &RB::setBodyType)
        .property("gravityScale", &RB::gravityScale, &RB::setGravityScale)
        .within(-1.0e3, 1.0e3)
        .property("mass", &RB::mass, &RB::setMass)
        .within(0, 1.0e6)
        .property("linearDrag", &RB::linearDrag, &RB::setLinearDrag)
        .within(0, 1.0e3)
        .property("freezeRotation", &RB::freezeRotation, &RB::setFreezeRotation)
        .property("bullet", &RB::bullet, &RB::setBullet)
        .property("velocity", &RB::velocity, &RB::setVelocity)
        .within(-physics_detail::kMaxSpeed, physics_detail::kMaxSpeed);
}

}  // namespace pustosh
