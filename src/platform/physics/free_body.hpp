#pragma once
// A body that Box2D does not hold: one with no fixture (its colliders are all trigger areas,
// which live in the world's own trees) and so no contact and no joint. Box2D's step does nothing
// to such a body but move it by its velocity and let it sleep, each one an island of its own, and
// it costs a body record, a place in the world's body list and three walks over it every step.
// FreeBody keeps the same state a b2Body keeps and changes it with the same arithmetic, operation
// for operation (the calls below are b2Body's, with its names, for the part a fixtureless body
// uses), so that its values are bit for bit those of a b2Body; `solve` is one step of Box2D's
// island solver for an island of this body alone. When the body needs Box2D (its first solid
// shape), `makeB2Body` hands the whole state to a new b2Body.
#include <cstdint>

#include <box2d/box2d.h>

namespace pustosh::physics_detail {

struct FreeBody {
    // b2Body's flags of the same names.
    enum : std::uint16_t {
        kAwake = 0x0002,
        kAutoSleep = 0x0004,
        kBullet = 0x0008,
        kFixedRotation = 0x0010,
        kEnabled = 0x0020,
    };
    // b2Body's state, its sweep's parts as fields of their own: first (one cache line) what the
    // passes around the step read and write of a body at rest that code places (its placement,
    // angle, flags and sweep), then what a step of a moving body reads, then the rest.
    b2Transform xf;
    float a = 0.0f;  // the sweep's angle
    std::uint16_t flags = 0;
    std::uint8_t bodyType = b2_staticBody;
    b2Vec2 c{0.0f, 0.0f};  // the sweep's centre
    b2Vec2 c0{0.0f, 0.0f};
    float a0 = 0.0f;  // (the sweep's alpha0 stays 0: it changes only in time-of-impact solving)
    b2Vec2 localCenter{0.0f, 0.0f};
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    b2Vec2 force{0.0f, 0.0f};
    float torque = 0.0f;
    float sleepTime = 0.0f;
    float invMass = 0.0f;
    float mass = 0.0f;
    float I = 0.0f, invI = 0.0f;
    float linearDamping = 0.0f, angularDamping = 0.0f;
    float gravityScale = 1.0f;

    // As b2Body's constructor from the definition.
    void init(const b2BodyDef& def);

    const b2Transform& GetTransform() const { return xf; }
    const b2Vec2& GetPosition() const { return xf.p; }
    float GetAngle() const { return a; }
    b2BodyType GetType() const { return static_cast<b2BodyType>(bodyType); }
    const b2Vec2& GetLinearVelocity() const { return linearVelocity; }
    float GetAngularVelocity() const { return angularVelocity; }
    float GetGravityScale() const { return gravityScale; }
    bool IsAwake() const { return (flags & kAwake) != 0; }
    // A fixtureless body has none (the same question the code asks a b2Body).
    const b2Fixture* GetFixtureList() const { return nullptr; }

    void SetTransform(const b2Vec2& position, float angle);
    void SetType(b2BodyType t);
    void SetAwake(bool flag);
    void SetLinearVelocity(const b2Vec2& v);
    void SetAngularVelocity(float w);
    void SetLinearDamping(float d) { linearDamping = d; }
    void SetGravityScale(float s) { gravityScale = s; }
    void SetBullet(bool flag);
    void SetFixedRotation(bool flag);
    void ResetMassData();
    void GetMassData(b2MassData* data) const;
    void SetMassData(const b2MassData* data);
    void ApplyForceToCenter(const b2Vec2& f, bool wake);
    void ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool wake);
    void SynchronizeTransform();
    // SynchronizeTransform for a sweep whose angle was `oldAngle`, with the turn then in step.
    void synchronizeFrom(float oldAngle);

    // One step of length h: what Box2D's step does to an awake body that is not static, as the
    // only body of its island.
    void solve(float h, const b2Vec2& gravity, bool allowSleep);
    bool simulated() const { return (flags & kAwake) != 0 && bodyType != b2_staticBody; }
};

// A new b2Body in `world` with the whole state of `f` (placement and its sweep, velocities,
// forces, mass, damping, flags, sleep timer), placed in the world's body list among the other
// bodies as if it had been made when `f` was: before the first body `older` says was made before
// it (the list is newest first). `older(b2Body*)` is asked of the bodies ahead of it only.
template <class Older>
b2Body* makeB2Body(b2World& world, const FreeBody& f, std::uintptr_t userData, Older&& older);

// Tells the world a body was placed by code (what b2Body::SetTransform tells it): the next step
// looks for new contacts first.
void noteNewContacts(b2World& world);

// --- internals of makeB2Body ---------------------------------------------------------------
b2Body* createB2Body(b2World& world, const FreeBody& f, std::uintptr_t userData);
// Moves `b`, now at the head of the world's body list, to just before `at` (null: the end).
void moveB2Body(b2World& world, b2Body* b, b2Body* at);

template <class Older>
b2Body* makeB2Body(b2World& world, const FreeBody& f, std::uintptr_t userData, Older&& older) {
    b2Body* b = createB2Body(world, f, userData);
    b2Body* at = b->GetNext();
    while (at && !older(at)) at = at->GetNext();
    if (at != b->GetNext()) moveB2Body(world, b, at);
    return b;
}

}  // namespace pustosh::physics_detail
