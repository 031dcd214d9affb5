#pragma once
#include <cmath>
// Inside of the physics world: the Box2D world, the records that tie colliders and bodies to
// Box2D fixtures and bodies, and the trigger pair set. Only src/platform/physics/*.cpp include
// this (it includes Box2D).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "platform/physics/collider.hpp"
#include "platform/physics/free_body.hpp"
#include "platform/physics/leaf_grid.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/block_pool.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {
class GameObject;
class Transform;
}  // namespace pustosh

namespace pustosh::physics_detail {

// What physics is ever handed. Values outside these (infinity, NaN or absurd sizes, from data or
// from game code gone wrong) are brought inside before they reach Box2D, which would otherwise
// assert or spin on them; values inside pass unchanged.
inline constexpr float kMaxCoordinate = 1.0e6f;  // world position, either way
inline constexpr float kMaxExtent = 1.0e4f;      // a collider's half size, a scale
inline constexpr float kMaxSpeed = 1.0e5f;       // a velocity component, units per second
inline float saneFloat(float v, float limit, float fallback = 0.0f) {
    if (!std::isfinite(v)) return fallback;
    return v > limit ? limit : (v < -limit ? -limit : v);
}
inline b2Vec2 saneVec(b2Vec2 v, float limit) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0.0f, 0.0f};
    return {saneFloat(v.x, limit), saneFloat(v.y, limit)};
}

// Where a body sits: world position and angle (radians).
struct Pose {
    b2Vec2 p{0.0f, 0.0f};
    float angle = 0.0f;
    bool operator==(const Pose& o) const { return p.x == o.p.x && p.y == o.p.y && angle == o.angle; }
};

// An object's placement as physics sees it: origin, angle, mirroring (-1 when the x axis is
// flipped, e.g. a 180 degree turn about y) and absolute scale.
struct Frame {
    b2Vec2 origin{0.0f, 0.0f};
    float angle = 0.0f;
    float mirror = 1.0f;
    float sx = 1.0f, sy = 1.0f;
};
Frame frameOf(const glm::mat4& world);
// The axes' part of frameOf alone (origin and angle left at zero).
Frame axesOf(const glm::mat4& world);

// The angle frameOf gives for the up axis (the world matrix's second column), remembered for the
// axis it was last worked out for: a body that moves without turning skips the arctangent.
struct TurnCache {
    std::uint32_t x = 0x7fc00000u, y = 0x7fc00000u;  // the axis' bits (NaN: nothing remembered)
    float angle = 0.0f;
};
// Where frameOf puts the origin and the angle, the same bits, for a pose alone.
Pose poseOf(const glm::mat4& world, TurnCache& cache);
// `f` seen from a body at `body`.
Frame relativeTo(const Frame& f, const Pose& body);

using ShapeKind = ColliderShape;

// The collider's own values that shape its fixtures.
struct ShapeInputs {
    glm::vec2 offset{0.0f};
    glm::vec2 dims{0.0f};  // size (box, capsule) or (radius, 0)
    bool horizontal = false;
    bool trigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;
    bool operator==(const ShapeInputs&) const = default;
};

// The resulting geometry in the body's frame.
struct ShapeSpec {
    b2Vec2 center{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 half{0.0f, 0.0f};  // half extents; circle: (radius, radius)
};
ShapeSpec specFor(ShapeKind kind, const ShapeInputs& in, const Frame& rel);
bool nearlySame(const ShapeSpec& a, const ShapeSpec& b);

struct Proxy;

// What every collider and body record has: the next record kept for the same object (the list
// starts at GameObject::physicsRecords), so that the step finds an object's records when it moved.
struct Record {
    Record* nextOnObject = nullptr;
    std::uint32_t index = 0;  // slot in Impl::bodies (rigidbodies only) or Impl::proxies
    bool isBody = false;
};

// Lists a collider or body record keeps: storage from the block pool, as the records themselves
// (the fight adds and removes thousands of them).
using IndexList = pool::Vector<std::uint32_t>;

// One convex piece of a collider's shape in its body's frame (a capsule has three). Trigger
// colliders keep their shape here only; solid ones also have it as a Box2D fixture.
// Nothing is made until the shape is built: a collider's parts are read up to its `partCount`.
struct Part {
    Part() {}
    ~Part() {}
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    union {
        b2CircleShape circle;
        b2PolygonShape polygon;
    };
    bool round;
    b2CircleShape& makeCircle() {
        round = true;
        return *std::construct_at(&circle);
    }
    b2PolygonShape& makePolygon() {
        round = false;
        return *std::construct_at(&polygon);
    }
    const b2Shape& shape() const { return round ? static_cast<const b2Shape&>(circle) : polygon; }
};

// Box2D's vectors and turns are left unset by their own constructors.
inline b2Rot zeroRot() {
    b2Rot r;
    r.s = 0.0f;
    r.c = 0.0f;
    return r;
}

// Records made in pooled blocks of whole cache lines (which the pool starts on a line), so that
// their fields fall on the lines they are grouped by.
struct LinePooled {
    static constexpr std::size_t blockSize(std::size_t n) {
        return (n + pool::kLine - 1) / pool::kLine * pool::kLine;
    }
    static void* operator new(std::size_t n) { return pool::allocate(blockSize(n)); }
    static void operator delete(void* p, std::size_t n) noexcept { pool::release(p, blockSize(n)); }
};

// A body's colliders after its first (which the body keeps in its first line: a body has one
// collider nearly always, and a pass over its colliders then reads no other line), in attach
// order, in a pooled block of their own.
class MoreProxies {
  public:
    MoreProxies() = default;
    MoreProxies(const MoreProxies&) = delete;
    MoreProxies& operator=(const MoreProxies&) = delete;
    ~MoreProxies() {
        if (items_) pool::release(items_, cap_ * sizeof(Proxy*));
    }
    std::uint32_t size() const { return size_; }
    Proxy* operator[](std::uint32_t i) const { return items_[i]; }
    void push_back(Proxy* x) {
        if (size_ == cap_) grow();
        items_[size_++] = x;
    }
    // Takes out the one at i, the others keeping their order; returns it.
    Proxy* take(std::uint32_t i) {
        Proxy* x = items_[i];
        for (std::uint32_t j = i + 1; j < size_; ++j) items_[j - 1] = items_[j];
        --size_;
        return x;
    }

  private:
    void grow() {
        const std::uint32_t cap = cap_ ? cap_ * 2 : 2;
        auto* block = static_cast<Proxy**>(pool::allocate(cap * sizeof(Proxy*)));
        for (std::uint32_t i = 0; i < size_; ++i) block[i] = items_[i];
        if (items_) pool::release(items_, cap_ * sizeof(Proxy*));
        items_ = block;
        cap_ = cap;
    }
    Proxy** items_ = nullptr;
    std::uint32_t size_ = 0, cap_ = 0;
};

// Fields in the order the step reads them: what every pass touches first, so that a pass over
// many records reads as few cache lines of each as it can.
// The step's walk over moved objects, the push of a moved body, the pass after the step and the
// refit of its collider's leaf read the first 64 bytes (the flags fill what Record leaves after
// its last field) and the FreeBody's first line at byte 128; the read back of a body the step
// moved also reads `before` on the second line.
struct Body : LinePooled, Record {
    Body() { isBody = true; }
    bool pushed : 1 = false;  // placed by code before this step: its colliders' leaves to refit after it
    bool beforeIsSynced : 1 = false;  // `before` is `synced` (pushed since, or read back unmoved)
    bool moving : 1 = false;  // movePosition this step: velocity to restore afterwards
    bool posePending : 1 = false;  // pushed to `synced` but not yet given to the b2Body (see pushPose)
    bool solid : 1 = false;   // it has fixtures (fixtureTotal > 0)
    bool moreThanOneProxy : 1 = false;  // `moreProxies` is not empty (written only as colliders come and go)
    bool settingsQueued = false;  // in Impl::settingsQueue
    // The b2Body was asleep when last settled and nothing has woken it since (a plain byte: the
    // pass after the step writes it for every body).
    bool asleep = false;
    // Box2D's body, made at first need (its first solid shape, see FreeBody): while it is null,
    // `free` is the body. Read and change it through `with`.
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Pose synced;  // the transform's pose when last pushed or read back
    TurnCache turn;
    Proxy* firstProxy = nullptr;  // its first attached collider (see addProxy)
    MoreProxies moreProxies;      // the rest
    Rigidbody2D* rb = nullptr;  // null: the own static body of one collider
    int fixtureTotal = 0;  // of its colliders' fixtures
    Pose before;  // the b2Body's pose as it stands (before the next Box2D step), see beforeIsSynced
    bool massDirty = false;  // in Impl::massQueue
    bool pendingQueued = false;  // in Impl::pendingQueue
    // Settings as last applied to Box2D (the rest after `free`).
    bool freeze = false, bullet = false;
    BodyType type = BodyType::Static;
    std::uint64_t id = 0;         // never reused, unlike the address
    std::uint64_t spare = 0;      // room left so that `free` starts at byte 128
    // The body while it has no b2Body, from byte 128 on: the passes after the step read its
    // first line.
    FreeBody free;
    float gravityScale = 1.0f, drag = 0.0f, mass = 1.0f;
    b2Vec2 savedVelocity{0.0f, 0.0f};
    // f(b2Body&) or f(FreeBody&), whichever holds the body (the two have the same calls).
    template <class F>
    decltype(auto) with(F&& f) {
        return body ? f(*body) : f(free);
    }
    template <class F>
    decltype(auto) with(F&& f) const {
        return body ? f(static_cast<const b2Body&>(*body)) : f(free);
    }
    const b2Transform& xf() const { return body ? body->GetTransform() : free.xf; }
    // Its attached colliders, in attach order: added last, taken out with the others keeping
    // their order (nothing happens for one not listed), f(Proxy*) called for each.
    void addProxy(Proxy* x) {
        if (!firstProxy) {
            firstProxy = x;
            return;
        }
        moreProxies.push_back(x);
        moreThanOneProxy = true;
    }
    void eraseProxy(const Proxy* x) {
        if (!firstProxy) return;
        if (firstProxy == x)
            firstProxy = moreThanOneProxy ? moreProxies.take(0) : nullptr;
        else
            for (std::uint32_t i = 0; i < moreProxies.size(); ++i)
                if (moreProxies[i] == x) {
                    moreProxies.take(i);
                    break;
                }
        moreThanOneProxy = moreProxies.size() != 0;
    }
    template <class F>
    void forEachProxy(F&& f) const {
        if (!firstProxy) return;
        f(firstProxy);
        if (!moreThanOneProxy) return;
        for (std::uint32_t i = 0; i < moreProxies.size(); ++i) f(moreProxies[i]);
    }
};

// Hot fields first (the sync, the leaf refit and the pair search), the built shape last.
struct Proxy : LinePooled, Record {
    // Made field by field (not zero-filled whole first): the parts stay unmade until built.
    Proxy() {}
    // The flags the step's look at a moved collider reads first (they fill what Record leaves
    // after its last field).
    bool built = false;
    bool syncQueued = false;  // in Impl::syncQueue
    bool onBodyObject = false;  // attached to a rigidbody's body on its own object
    std::uint32_t spare = 0;  // room left so that the fields below stay on the lines they are grouped by
    GameObject* object = nullptr;  // the collider's
    // Its object's world matrix at the last sync (the translation cleared on its body's own
    // object), in two halves: the look at a moved collider reads the first two columns, which
    // fill the rest of the first line with the flags and `object` above; `lastPlace` holds the
    // other two.
    std::array<glm::vec4, 2> lastAxes{glm::vec4(0.0f), glm::vec4(0.0f)};
    // The trigger broadphase, on two lines. The first holds what the refit of a one-part
    // collider that moved reads and writes, and all that the pair search's exact test reads of a
    // one-part collider whose bounds miss the other's: its leaf, the placement the leaf was last
    // fitted to, the bounds of its part about the body's origin (the box is worked out from them,
    // not kept) and its leaf's fat bounds. The second: its body, its candidate pairs, its serial.
    int leaf = -1;
    int layer = 0;
    std::int8_t leafTree = -1;  // the tree holding the leaf: the collider's layer (kOddLayers for others)
    std::int8_t partCount = 0;  // 0 until built
    bool leafMoved : 1 = false;  // reinserted since the last pair search
    // A one-part collider's bounds below are for the turn of `leafXf` (cleared when the shape is
    // rebuilt): a refit that only moves it adds the new position, no shape read.
    bool boundsKnown : 1 = false;
    bool hasCandidates = false;  // candIdx is not empty (a refit without any reads no other line)
    // A one-part collider's bounds about its body's origin (before the shape's skin is added).
    float boundsSkin = 0.0f;
    b2Transform leafXf{b2Vec2(0.0f, 0.0f), zeroRot()};
    b2Vec2 boundsLo{0.0f, 0.0f};
    b2Vec2 boundsHi{0.0f, 0.0f};
    // Its leaf's fat bounds as the tree holds them (read here, not from the tree).
    b2AABB fat{b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)};
    Body* body = nullptr;  // attached body (a rigidbody's or `own`)
    IndexList candIdx;
    std::uint64_t serial = 0;  // the collider's creation order
    // The bounds of its parts placed at leafXf, kept for a collider of more than one part (see
    // boxOf).
    b2AABB multiBox{b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)};
    std::uint64_t spareTriggerLine = 0;  // room left so that the fields below stay on the lines they are grouped by
    ShapeKind kind = ShapeKind::Box;
    bool dirty = true;    // attachment to re-evaluate and shape to rebuild
    bool queued = false;  // in Impl::dirtyProxies
    bool candidateTrigger = false;
    bool refitQueued = false;  // in Impl::movedOwn
    Collider* collider = nullptr;
    std::uint64_t reg = 0;  // registration number: a collider switched off and on gets a new one
    // Trigger hooks (Component::kNoEnter/kNoStay/kNoExit) that no component of its object has,
    // as learned from deliveries; forgotten when a component joins the object.
    unsigned char noHooks = 0;
    ShapeInputs inputs;
    Pose lastBodyPose;
    std::array<glm::vec4, 2> lastPlace{glm::vec4(0.0f), glm::vec4(0.0f)};
    bool sameWorld(const glm::mat4& w) const {
        return w[0] == lastAxes[0] && w[1] == lastAxes[1] && w[2] == lastPlace[0] && w[3] == lastPlace[1];
    }
    void keepWorld(const glm::mat4& w) {
        lastAxes = {w[0], w[1]};
        lastPlace = {w[2], w[3]};
    }
    std::unique_ptr<Body> own;
    IndexList pairIdx;  // its touching pairs: indices into Impl::pairs, while pairsAt == Impl::commits
    unsigned pairsAt = 0;
    std::uint64_t candidateBody = 0;  // the body and trigger flag its candidates were filtered with
    std::array<b2Fixture*, 3> fixtures{};  // solid colliders only
    int fixtureCount = 0;
    ShapeSpec spec;
    std::array<Part, 3> parts;
};

// Two colliders whose fat bounds overlap and that may touch: tested exactly while either moves.
// 24 bytes: the pair search walks every candidate each step.
struct Candidate {
    Proxy* a = nullptr;  // null: a free slot
    Proxy* b = nullptr;
    std::int32_t pair = -1;  // its entry in Impl::pairs while it is a touching pair, else -1
    // The pair search that looks at it again (the low 16 bits of its number): the one after
    // either side's shape, placement or fat bounds last changed, or the one that made it (written
    // by the colliders as they change). A search that looks at an unchanged candidate finds what
    // the last one found, so the stamp wrapping round changes nothing.
    std::uint16_t testAt = 0;
    bool refiled = false;   // either leaf was refiled for the search testAt (its fat bounds to test)
    bool touching = false;  // the two touched when last looked at
    static std::uint16_t stamp(unsigned search) { return static_cast<std::uint16_t>(search); }
    bool live() const { return a != nullptr; }
};

struct Pair {
    std::uint64_t lo = 0, hi = 0;  // collider serials, lo < hi
    Proxy* a = nullptr;            // the collider with serial lo
    Proxy* b = nullptr;
    std::uint32_t cand = 0;  // the candidate it was found as
    bool dead = false;  // ended early by a collider leaving the world; its proxies may be gone
    bool still = false;  // found touching again in this step's search (its candidate is unchanged)
    bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool sameKey(const Pair& o) const { return lo == o.lo && hi == o.hi; }
};

enum class EventKind { Enter, Stay, Exit };

// Colliders are deleted only at the end of a frame (or with the whole scene, when nothing is
// delivered), so the two stay valid while a step's events go out; handlers may only take them
// out of the world, which the registration numbers show.
struct Event {
    EventKind kind;
    unsigned char skip = 0;  // 1: a's object has no handler for it, 2: b's (as listed)
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t regA = 0, regB = 0;
};

class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  private:
    const PhysicsWorld::Impl& impl_;
};

inline Proxy* proxyOf(const b2Fixture* f) {
    return reinterpret_cast<Proxy*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Body* bodyOf(const b2Body* b) {
    return reinterpret_cast<Body*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

}  // namespace pustosh::physics_detail

namespace pustosh {

struct PhysicsWorld::Impl {
    using Proxy = physics_detail::Proxy;
    using Body = physics_detail::Body;

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    b2World world;
    physics_detail::LayerFilter filter;
    std::array<unsigned, 32> collide{};  // bit j of collide[i]: layers i and j interact
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::vector<std::unique_ptr<Body>> bodies;  // rigidbodies
    std::vector<physics_detail::Pair> pairs;    // touching trigger pairs, sorted by key
    std::vector<physics_detail::Pair> found;    // the next step's pairs, sorted by key
    unsigned commits = 0;                        // pair sets committed so far
    std::vector<physics_detail::Pair> entering;  // pairs of the search not touching before, sorted
    // Every built collider has a leaf in the tree of its layer (trigger pairs and queries look
    // only into the trees of the layers they meet); layers outside 0..31 share the last tree.
    static constexpr int kOddLayers = 32;
    std::array<std::unique_ptr<physics_detail::LeafGrid>, 33> trees;
    std::vector<Proxy*> movedLeaves;
    // Colliders on static bodies of their own that code moved: their leaves to refit (null: gone).
    std::vector<Proxy*> movedOwn;
    std::vector<physics_detail::Candidate> candidates;
    std::vector<std::uint32_t> freeCandidates;
    unsigned pairStep = 0;                                     // pair searches so far
    std::array<std::vector<physics_detail::Event>, 3> events;  // by EventKind
    std::uint64_t nextReg = 1;
    std::uint64_t removals = 0;  // colliders that left the world so far (handlers may switch some off)
    std::uint64_t eventsAt = 0;  // `removals` when the step's events were listed
    std::uint64_t hooksForgotten = 0;  // times a collider's noHooks was cleared
    std::uint64_t hooksAt = 0;         // `hooksForgotten` when the step's events were listed
    std::uint64_t nextBodyId = 1;
    std::vector<Proxy*> dirtyProxies;  // colliders to attach at the next flush
    // Bodies whose mass must be worked out again, and bodies with a velocity or move to apply
    // at the next step (null: removed meanwhile).
    std::vector<Body*> massQueue;
    std::vector<Body*> pendingQueue;
    // Bodies whose settings and colliders whose fields or layer were written since the last step
    // (null: removed meanwhile), and the records the step visits, by slot (one bit each).
    std::vector<Body*> settingsQueue;
    std::vector<Proxy*> syncQueue;
    std::vector<std::uint64_t> bodyMarks, proxyMarks;
    std::vector<Proxy*> flushing;
    bool forcesApplied = false;  // a force was given to a body since Box2D last cleared them
    bool deferPoses = false;     // this step's pushes may wait for the read back (see pushPose)
    // Bodies without a b2Body (see FreeBody), and whether one was placed by code since the last
    // step (which Box2D would have been told).
    size_t freeBodies = 0;
    bool posedFree = false;
    // Every body gets its b2Body at once, as when none went without (tests compare the two).
    bool everyBodyInBox2D = false;
    float stepLength = 0.02f;

    // --- colliders and bodies (physics_bodies.cpp) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void markDirty(Collider& c);
    void queue(Proxy& x);  // attach it afresh at the next flush
    void watch(GameObject& o);    // a collider or body of o joins the world
    void unwatch(GameObject& o);  // one leaves it
    void noteMoved(GameObject& o);
    // After the sync: every moved object's transform is worked out (so that its next change
    // reports again) and the list starts afresh.
    void clearMoved();
    void link(GameObject& o, physics_detail::Record& r);
    void unlink(GameObject& o, physics_detail::Record& r);
    void queueSync(Proxy& x);
    void queueSettings(Rigidbody2D& rb);
    void layerChanged(GameObject& o);
    // Before the step: the bodies, then the colliders, whose settings or fields were written or
    // whose object moved, each in the order of its list.
    void syncBeforeStep();
    // Whether a moved collider whose fields were not written needs no look: it is on its body's
    // object and the object did not turn or scale.
    bool inStep(const Proxy& x) const;
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    // Attaches new and changed colliders (before steps and queries).
    void flush();
    void attach(Proxy& x);
    // Brings the collider's shape in step with its object's placement and, when `fields` (or
    // `force`) says they may have changed, with its fields and the object's layer.
    void syncProxy(Proxy& x, bool force, bool fields = true);
    void rebuild(Proxy& x, const physics_detail::ShapeSpec& spec);
    void destroyFixtures(Proxy& x);
    void applySettings(Body& b);
    void applyMass(Body& b);
    // The same on the b2Body or the FreeBody that holds the body.
    template <class B2>
    void applySettingsTo(Body& b, B2& k);
    template <class B2>
    void applyMassTo(Body& b, B2& k);
    template <class B2>
    void settleIn(Body& b, B2& k);
    void dirtyMass(Body& b);
    void queuePending(Rigidbody2D& rb);
    void pushPose(Body& b);
    // Places the body as b2Body::SetTransform does.
    void setTransform(Body& b, const b2Vec2& p, float angle) {
        if (b.body) {
            b.body->SetTransform(p, angle);
        } else {
            b.free.SetTransform(p, angle);
            posedFree = true;
        }
    }
    // A body first made without a b2Body gets it, with the state it has, in Box2D's body order.
    void giveB2Body(Body& b);
    // A new body: its b2Body, or its FreeBody, from the definition.
    void makeBody(Body& b, const b2BodyDef& def);
    // Gives the b2Body the pose a push left waiting.
    void placeBody(Body& b) {
        if (!b.posePending) return;
        b.posePending = false;
        // (A free body told the world when its pose was left waiting.)
        if (b.body)
            b.body->SetTransform(b.synced.p, b.synced.angle);
        else
            b.free.SetTransform(b.synced.p, b.synced.angle);
    }
    // Something that can wake the body's b2Body was done to it.
    void woke(Rigidbody2D& rb);
    // Writes a body Box2D moved back to its transform; false when it did not move.
    bool readBack(Body& b);
    // Whether the object's records are the body and colliders attached to it, and taking the
    // object out of the moved list.
    bool onlyRecordsOf(GameObject& o, const Body& b) const;
    void unfile(GameObject& o);
    // After the step: refits the trigger leaves of a body's colliders that moved with it.
    void refitLeaves(const Body& b);
    void refit(Proxy& x);
    void settle(Body& b);
    void refilter(Proxy& x);
    Body* nearestBody(const Collider& c) const;

    // --- triggers (physics_triggers.cpp) ---
    void fitLeaf(Proxy& x);          // puts the collider's current bounds into the trigger tree
    void fitLeafAt(Proxy& x, const b2Transform& xf);  // ... for its body placed at xf (built)
    void refitAt(Proxy& x, const b2Transform& xf);
    void dropLeaf(Proxy& x);         // takes it out, with its candidates
    void resetCandidates(Proxy& x);  // its filter inputs changed: pair it afresh
    void addCandidate(Proxy& a, Proxy& b);
    bool fatOverlap(const Proxy& a, const Proxy& b) const;
    void markMoved(Proxy& x);
    // The collider's shape or placement changed: its candidates are tested afresh in the coming
    // pair search.
    void noteChanged(Proxy& x);
    // Calls f(tree) for the trees of the layers in `mask` that have leaves.
    template <class F>
    void forTrees(unsigned mask, F&& f) const {
        for (int l = 0; l < 32; ++l)
            if (((mask >> l) & 1u) && trees[static_cast<size_t>(l)]) f(*trees[static_cast<size_t>(l)]);
        if (mask == kAllLayers && trees[kOddLayers]) f(*trees[kOddLayers]);
    }
    void dropCandidate(std::uint32_t k);
    // Ends the collider's touching pairs now (it leaves the world): their partners are added to
    // `partners` from the returned place on (a list used as a stack: an exit handler that takes
    // another collider out adds its own after them and gives them back).
    size_t endPairs(Proxy& x);
    // The collider's touching pairs (indices into `pairs`), worked out on first need after a step.
    physics_detail::IndexList& pairsOf(Proxy& x);
    // The scene is torn down: no pair goes on.
    void endAllPairs();
    std::vector<Ref<Collider>> partners;
    std::vector<GameObject*> bodyWalk;  // addBody's walk over the objects below a new body
    void findPairs();
    void dispatchEvents();
    void deliver(physics_detail::EventKind kind, Collider& self, Collider& other,
                 const physics_detail::Event& e);
    // Whether side (1: a, 2: b) of a listed event has no handler for it on its object.
    bool skips(const physics_detail::Event& e, unsigned char side) const;
    // A component joined the object: its colliders forget which hooks they found missing.
    void componentAdded(GameObject& o);
    inline bool overlaps(const Proxy& a, const Proxy& b) const;

    // --- queries ---
    bool passes(const Proxy& x, unsigned mask, bool includeTriggers) const;
};

}  // namespace pustosh
