// A fixtureless body kept outside Box2D: b2Body's own arithmetic, transcribed operation for
// operation (see free_body.hpp), and the hand-over to a b2Body when it first needs one.
#include "platform/physics/free_body.hpp"

#include <cstring>

namespace pustosh::physics_detail {

namespace {

// The hand-over writes the b2Body's state as it stands, which Box2D keeps to itself: the members
// are reached through explicit instantiations (which may name them).
template <class Tag, typename Tag::type M>
struct Grant {
    // Access checks do not apply to the arguments of an explicit instantiation, so M may be a
    // private member pointer. The friend defined here hands it out.
    friend typename Tag::type memberOf(Tag) { return M; }
};
// The tag declares memberOf itself, so a call such as memberOf(BodyXf{}) finds it by
// argument-dependent lookup. Type has to match the member's declared type exactly, or the
// instantiation does not compile.
#define PUSTOSH_B2_MEMBER(Tag, Class, Type, member)      \
    struct Tag {                                         \
        using type = Type Class::*;                      \
        friend type memberOf(Tag);                       \
    };                                                   \
    template struct Grant<Tag, &Class::member>

PUSTOSH_B2_MEMBER(BodyFlags, b2Body, uint16, m_flags);
PUSTOSH_B2_MEMBER(BodyXf, b2Body, b2Transform, m_xf);
PUSTOSH_B2_MEMBER(BodySweep, b2Body, b2Sweep, m_sweep);
PUSTOSH_B2_MEMBER(BodyForce, b2Body, b2Vec2, m_force);
PUSTOSH_B2_MEMBER(BodyTorque, b2Body, float, m_torque);
PUSTOSH_B2_MEMBER(BodyMass, b2Body, float, m_mass);
PUSTOSH_B2_MEMBER(BodyInvMass, b2Body, float, m_invMass);
PUSTOSH_B2_MEMBER(BodyI, b2Body, float, m_I);
PUSTOSH_B2_MEMBER(BodyInvI, b2Body, float, m_invI);
PUSTOSH_B2_MEMBER(BodySleepTime, b2Body, float, m_sleepTime);
PUSTOSH_B2_MEMBER(BodyPrev, b2Body, b2Body*, m_prev);
PUSTOSH_B2_MEMBER(BodyNext, b2Body, b2Body*, m_next);
PUSTOSH_B2_MEMBER(WorldBodyList, b2World, b2Body*, m_bodyList);
PUSTOSH_B2_MEMBER(WorldNewContacts, b2World, bool, m_newContacts);
#undef PUSTOSH_B2_MEMBER

}  // namespace

// Fills every field from the definition, with the centre of mass at the body's origin. Mass and
// inverse mass start at zero even for a dynamic body, so gravity and forces do not move it until
// SetMassData gives it a mass.
void FreeBody::init(const b2BodyDef& bd) {
    flags = 0;
    if (bd.bullet) flags |= kBullet;
    if (bd.fixedRotation) flags |= kFixedRotation;
    if (bd.allowSleep) flags |= kAutoSleep;
    // A static body never counts as awake, whatever the definition asks for.
    if (bd.awake && bd.type != b2_staticBody) flags |= kAwake;
    if (bd.enabled) flags |= kEnabled;
    xf.p = bd.position;
    xf.q.Set(bd.angle);
    localCenter.SetZero();
    c0 = xf.p;
    c = xf.p;
    a0 = bd.angle;
    a = bd.angle;
    linearVelocity = bd.linearVelocity;
    angularVelocity = bd.angularVelocity;
    linearDamping = bd.linearDamping;
    angularDamping = bd.angularDamping;
    gravityScale = bd.gravityScale;
    force.SetZero();
    torque = 0.0f;
    sleepTime = 0.0f;
    bodyType = static_cast<std::uint8_t>(bd.type);
    mass = 0.0f;
    invMass = 0.0f;
    I = 0.0f;
    invI = 0.0f;
}

namespace {
// Compares representations, not values: 0.0 and -0.0 differ here, while a NaN equals an identical
// NaN. A match therefore means that recomputing sine and cosine would change nothing.
bool sameBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
}  // namespace

void FreeBody::SetTransform(const b2Vec2& position, float angle) {
    // The turn is always that of the angle `a` (every write of either sets both): the same
    // angle gives the same sine and cosine.
    if (!sameBits(angle, a)) xf.q.Set(angle);
    xf.p = position;
    // Needs the new xf, so it follows both writes to it.
    c = b2Mul(xf, localCenter);
    a = angle;
    // Start and end of the sweep coincide, so a teleport does not count as travel during a step.
    c0 = c;
    a0 = angle;
}

// The type is stored first because ResetMassData and SetAwake both branch on it. Any mass set
// earlier is lost, so a body turned dynamic needs SetMassData again.
void FreeBody::SetType(b2BodyType t) {
    if (bodyType == t) return;
    bodyType = static_cast<std::uint8_t>(t);
    ResetMassData();
    if (bodyType == b2_staticBody) {
        linearVelocity.SetZero();
        angularVelocity = 0.0f;
        a0 = a;
        c0 = c;
        flags &= static_cast<std::uint16_t>(~kAwake);
    }
    // Does nothing for a body that has just become static, which keeps the cleared awake flag.
    SetAwake(true);
    force.SetZero();
    torque = 0.0f;
}

// Falling asleep drops velocity, force and torque, so a body woken later starts from rest. Waking
// only restarts the sleep timer.
void FreeBody::SetAwake(bool flag) {
    if (bodyType == b2_staticBody) return;
    if (flag) {
        flags |= kAwake;
        sleepTime = 0.0f;
    } else {
        flags &= static_cast<std::uint16_t>(~kAwake);
        sleepTime = 0.0f;
        linearVelocity.SetZero();
        angularVelocity = 0.0f;
        force.SetZero();
        torque = 0.0f;
    }
}

void FreeBody::SetLinearVelocity(const b2Vec2& v) {
    if (bodyType == b2_staticBody) return;
    // A zero velocity does not wake a sleeping body, which is at rest already.
    if (b2Dot(v, v) > 0.0f) SetAwake(true);
    linearVelocity = v;
}

void FreeBody::SetAngularVelocity(float w) {
    if (bodyType == b2_staticBody) return;
    if (w * w > 0.0f) SetAwake(true);
    angularVelocity = w;
}

void FreeBody::SetBullet(bool flag) {
    if (flag)
        flags |= kBullet;
    else
        flags &= static_cast<std::uint16_t>(~kBullet);
}

// Returns early on an unchanged flag, because going on stops the spin and discards the mass data.
void FreeBody::SetFixedRotation(bool flag) {
    const bool status = (flags & kFixedRotation) == kFixedRotation;
    if (status == flag) return;
    if (flag)
        flags |= kFixedRotation;
    else
        flags &= static_cast<std::uint16_t>(~kFixedRotation);
    angularVelocity = 0.0f;
    ResetMassData();
}

void FreeBody::ResetMassData() {
    // No fixtures: nothing to accumulate.
    mass = 0.0f;
    invMass = 0.0f;
    I = 0.0f;
    invI = 0.0f;
    localCenter.SetZero();
    // Static and kinematic bodies put their centre of mass back on the origin and keep their
    // velocity as it is.
    if (bodyType == b2_staticBody || bodyType == b2_kinematicBody) {
        c0 = xf.p;
        c = xf.p;
        a0 = a;
        return;
    }
    b2Vec2 localCenter = b2Vec2_zero;
    if (mass > 0.0f) {
        invMass = 1.0f / mass;
        localCenter *= invMass;
    }
    if (I > 0.0f && (flags & kFixedRotation) == 0) {
        I -= mass * b2Dot(localCenter, localCenter);
        invI = 1.0f / I;
    } else {
        I = 0.0f;
        invI = 0.0f;
    }
    const b2Vec2 oldCenter = c;
    localCenter = localCenter;
    c0 = c = b2Mul(xf, localCenter);
    linearVelocity += b2Cross(angularVelocity, c - oldCenter);
}

void FreeBody::GetMassData(b2MassData* data) const {
    data->mass = mass;
    data->I = I + mass * b2Dot(localCenter, localCenter);
    data->center = localCenter;
}

// Ignored unless the body is dynamic, so the type has to be set first.
void FreeBody::SetMassData(const b2MassData* massData) {
    if (bodyType != b2_dynamicBody) return;
    invMass = 0.0f;
    I = 0.0f;
    invI = 0.0f;
    mass = massData->mass;
    // Keeps the division below defined: a mass of 0 or less counts as 1.
    if (mass <= 0.0f) mass = 1.0f;
    invMass = 1.0f / mass;
    if (massData->I > 0.0f && (flags & kFixedRotation) == 0) {
        // Moves the inertia from the origin to the centre of mass, the reverse of GetMassData: 20
        // with mass 2 and centre (3, 0) is stored as 20 - 18 = 2. The given inertia must exceed
        // the subtracted term for invI to be finite and positive.
        I = massData->I - mass * b2Dot(massData->center, massData->center);
        invI = 1.0f / I;
    }
    const b2Vec2 oldCenter = c;
    localCenter = massData->center;
    c0 = c = b2Mul(xf, localCenter);
    // The velocity is that of the centre of mass, so moving the centre on a spinning body changes
    // it. A shift of (1, 0) at angular velocity 2 adds (0, 2).
    linearVelocity += b2Cross(angularVelocity, c - oldCenter);
}

void FreeBody::ApplyForceToCenter(const b2Vec2& f, bool wake) {
    if (bodyType != b2_dynamicBody) return;
    if (wake && (flags & kAwake) == 0) SetAwake(true);
    // Without wake, a force on a sleeping body is dropped. Forces add up, and solve() reads the
    // sum without clearing it.
    if (flags & kAwake) force += f;
}

void FreeBody::ApplyLinearImpulseToCenter(const b2Vec2& impulse, bool wake) {
    if (bodyType != b2_dynamicBody) return;
    if (wake && (flags & kAwake) == 0) SetAwake(true);
    if (flags & kAwake) linearVelocity += invMass * impulse;
}

void FreeBody::SynchronizeTransform() {
    xf.q.Set(a);
    // The rotation must be current here: the origin is the centre minus the turned local centre.
    xf.p = c - b2Mul(xf.q, localCenter);
}

// SynchronizeTransform without the sine and cosine when the angle has not changed since oldAngle,
// which must be the angle xf.q was last set from.
void FreeBody::synchronizeFrom(float oldAngle) {
    if (!sameBits(oldAngle, a)) xf.q.Set(a);
    xf.p = c - b2Mul(xf.q, localCenter);
}

// One step of length h for a body alone: velocities first, then positions from the new velocities,
// then the sleep test. Kinematic bodies skip the velocity part but still move.
void FreeBody::solve(float h, const b2Vec2& gravity, bool allowSleep) {
    // Velocities: gravity, force and damping (dynamic bodies only).
    b2Vec2 cc = c;
    float aa = a;
    b2Vec2 v = linearVelocity;
    float w = angularVelocity;
    c0 = c;
    a0 = a;
    if (bodyType == b2_dynamicBody) {
        v += h * invMass * (gravityScale * mass * gravity + force);
        w += h * invI * torque;
        // Dividing by 1 + h * damping cannot reverse the motion, however large a positive damping
        // is. With h = 0.02 and damping 5 the factor is 1 / 1.1, about 0.91.
        v *= 1.0f / (1.0f + h * linearDamping);
        w *= 1.0f / (1.0f + h * angularDamping);
    }
    // Positions, with the step's travel and turn capped. No contact or joint to solve.
    const b2Vec2 translation = h * v;
    // The velocity itself is cut, so the cap outlasts the step. With a limit of 2 and h = 0.02, a
    // speed of 200 would travel 4; the ratio 0.5 leaves a speed of 100.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        const float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
        const float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }
    cc += h * v;
    aa += h * w;
    const float oldAngle = a;
    c = cc;
    a = aa;
    linearVelocity = v;
    angularVelocity = w;
    synchronizeFrom(oldAngle);
    if (!allowSleep) return;
    // An island of one whose positions are solved (nothing to solve) sleeps when its body has
    // been still long enough.
    float minSleepTime = b2_maxFloat;
    const float linTolSqr = b2_linearSleepTolerance * b2_linearSleepTolerance;
    const float angTolSqr = b2_angularSleepTolerance * b2_angularSleepTolerance;
    // One step above either tolerance, or auto sleep switched off, restarts the count of still
    // time.
    if ((flags & kAutoSleep) == 0 || angularVelocity * angularVelocity > angTolSqr ||
        b2Dot(linearVelocity, linearVelocity) > linTolSqr) {
        sleepTime = 0.0f;
        minSleepTime = 0.0f;
    } else {
        sleepTime += h;
        minSleepTime = b2Min(minSleepTime, sleepTime);
    }
    // Comes last because SetAwake(false) zeroes the velocities stored above.
    if (minSleepTime >= b2_timeToSleep) SetAwake(false);
}

// Creates the Box2D body through the public definition, then overwrites its private state so that
// it continues exactly where the free body stood. Box2D creates no bodies while the world is
// locked, so call this outside a step.
b2Body* createB2Body(b2World& world, const FreeBody& f, std::uintptr_t userData) {
    b2BodyDef def;
    def.type = f.GetType();
    def.position = f.xf.p;
    def.angle = f.a;
    def.linearVelocity = f.linearVelocity;
    def.angularVelocity = f.angularVelocity;
    def.gravityScale = f.gravityScale;
    def.userData.pointer = userData;
    b2Body* b = world.CreateBody(&def);
    // What the definition cannot carry, or carries through arithmetic: as the free body has it.
    b->*memberOf(BodyFlags{}) = f.flags;
    // Copied whole, not left as rebuilt from the angle, so the transform matches bit for bit.
    b->*memberOf(BodyXf{}) = f.xf;
    b2Sweep& sweep = b->*memberOf(BodySweep{});
    sweep.localCenter = f.localCenter;
    sweep.c0 = f.c0;
    sweep.c = f.c;
    sweep.a0 = f.a0;
    sweep.a = f.a;
    sweep.alpha0 = 0.0f;
    b->*memberOf(BodyForce{}) = f.force;
    b->*memberOf(BodyTorque{}) = f.torque;
    b->*memberOf(BodyMass{}) = f.mass;
    b->*memberOf(BodyInvMass{}) = f.invMass;
    b->*memberOf(BodyI{}) = f.I;
    b->*memberOf(BodyInvI{}) = f.invI;
    b->*memberOf(BodySleepTime{}) = f.sleepTime;
    // The definition above leaves damping at its default, so it is set here.
    b->SetLinearDamping(f.linearDamping);
    b->SetAngularDamping(f.angularDamping);
    return b;
}

// Moves b within the world's body list. b must be the head, where CreateBody puts a new body, and
// `at` must be another body of this world or null. From b, x, y, z with `at` = y the list becomes
// x, b, y, z; with null it becomes x, y, z, b.
void moveB2Body(b2World& world, b2Body* b, b2Body* at) {
    b2Body*& head = world.*memberOf(WorldBodyList{});
    // Off the head.
    head = b->*memberOf(BodyNext{});
    // Done before `at` is read: if `at` is the new head, its previous link must be null by then.
    if (head) head->*memberOf(BodyPrev{}) = nullptr;
    // Before `at`, or after the last body.
    b2Body* prev = nullptr;
    if (at) {
        prev = at->*memberOf(BodyPrev{});
        at->*memberOf(BodyPrev{}) = b;
    } else {
        // Walks the whole list to find its end; prev stays null if b was the only body, and b
        // becomes the head again.
        for (b2Body* x = head; x; x = x->GetNext()) prev = x;
    }
    b->*memberOf(BodyPrev{}) = prev;
    b->*memberOf(BodyNext{}) = at;
    if (prev)
        prev->*memberOf(BodyNext{}) = b;
    else
        head = b;
}

// Makes the next b2World::Step look for new contacts before it solves, as Box2D does itself after
// a fixture is added.
void noteNewContacts(b2World& world) { world.*memberOf(WorldNewContacts{}) = true; }

}  // namespace pustosh::physics_detail
