// The scene's physics world: settings from data/physics.json, the fixed step and the queries.
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/physics/physics_impl.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/scene/frame_profile.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

using namespace physics_detail;
using reflect::DataError;
using json = nlohmann::json;

namespace {

constexpr const char* kConfigFile = "physics.json";

// Layer names as data/layers.json declares them (read here rather than taken from the
// program-wide LayerTable, which the engine's first, empty scene predates), with "Default" first.
std::vector<std::string> declaredLayers(const DataStore& data) {
    std::error_code ec;
    if (!std::filesystem::exists(data.dir() / "layers.json", ec))
        throw DataError("layers.json: cannot open file (looked in " + (data.dir() / "layers.json").string() +
                        "; physics.json names its layers)");
    const json doc = data.readJson("layers.json");
    std::vector<std::string> names;
    if (doc.is_array())
        for (auto& l : doc)
            if (l.is_string()) names.push_back(l.get<std::string>());
    if (names.empty() || names[0] != "Default") names.insert(names.begin(), "Default");
    return names;
}

// data/physics.json: {"gravity": [x, y], "ignore": [["LayerA", "LayerB"], ...]}. The file is optional.
void applyConfig(PhysicsWorld& w, const json& doc, const std::vector<std::string>& layers) {
    const std::string file = kConfigFile;
    if (!doc.is_object())
        throw DataError(file + ": expected an object {\"gravity\": [x, y], \"ignore\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "gravity" && it.key() != "ignore")
            throw DataError(file + ": unknown key '" + it.key() + "' (known: gravity, ignore)");
    if (doc.contains("gravity")) {
        const json& g = doc["gravity"];
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
            throw DataError(file + ": \"gravity\" must be [x, y], got " + reflect::excerpt(g));
        constexpr double kMaxGravity = 1000.0;
        for (size_t k = 0; k < 2; ++k) {
            const double v = g[k].get<double>();
            if (!std::isfinite(v) || std::fabs(v) > kMaxGravity)
                throw DataError(file +
                                ": \"gravity\" must be [x, y] with each part from -1000 to 1000, got " +
                                reflect::excerpt(g));
        }
        w.setGravity({g[0].get<float>(), g[1].get<float>()});
    }
    if (!doc.contains("ignore")) return;
    const json& ig = doc["ignore"];
    if (!ig.is_array()) throw DataError(file + ": \"ignore\" must be a list of [layer, layer] pairs");
    for (size_t i = 0; i < ig.size(); ++i) {
        const json& e = ig[i];
        const std::string where = file + ": ignore entry " + std::to_string(i) + " " + reflect::excerpt(e);
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
            throw DataError(where + ": expected two layer names");
        int ids[2];
        for (size_t k = 0; k < 2; ++k) {
            const std::string name = e[k].get<std::string>();
            auto it = std::find(layers.begin(), layers.end(), name);
            if (it == layers.end() || it - layers.begin() >= 32)
                throw DataError(where + ": unknown layer " + reflect::quote(name) + " (not in layers.json)");
            ids[k] = static_cast<int>(it - layers.begin());
        }
        w.setLayersCollide(ids[0], ids[1], false);
    }
}

bool validLayer(int l) {
    return l >= 0 && l < 32;
}

}  // namespace

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Only solid colliders are Box2D fixtures (trigger areas live in the world's own trees).
    const Proxy* pa = proxyOf(a);
    const Proxy* pb = proxyOf(b);
    if (!pa || !pb) return true;
    return impl_.owner.layersCollide(pa->layer, pb->layer);
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)), filter(*this) {
    collide.fill(0xFFFFFFFFu);
    world.SetContactFilter(&filter);
}

PhysicsWorld::Impl::~Impl() {
    // Components that outlive the world (they should not) must not reach back into it.
    for (auto& x : proxies) {
        x->collider->setProxy(nullptr);
        x->collider->setFixture(nullptr);
        x->collider->gameObject().physicsItems() = 0;
        x->collider->gameObject().physicsMovedSlot() = -1;
        x->collider->gameObject().physicsRecords() = nullptr;
    }
    for (auto& b : bodies) {
        b->rb->setBody(nullptr);
        b->object->physicsItems() = 0;
        b->object->physicsMovedSlot() = -1;
        b->object->physicsRecords() = nullptr;
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
    DataStore& data = scene.engine().data();
    std::error_code ec;
    if (std::filesystem::exists(data.dir() / kConfigFile, ec))
        applyConfig(*this, data.readJson(kConfigFile), declaredLayers(data));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::layerChanged(GameObject& o) {
    impl_->layerChanged(o);
}

void PhysicsWorld::beginShutdown() {
    shuttingDown_ = true;
    // Nothing is delivered any more, so the touching pairs can go at once instead of one
    // collider at a time while the scene's objects are deleted.
    impl_->endAllPairs();
}

void PhysicsWorld::noteComponentAdded(GameObject& o) { impl_->componentAdded(o); }

glm::vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(const glm::vec2& g) {
    impl_->world.SetGravity(saneVec({g.x, g.y}, 1.0e3f));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return true;
    return (impl_->collide[static_cast<size_t>(a)] >> b) & 1u;
}

unsigned PhysicsWorld::collisionMask(int layer) const {
    return validLayer(layer) ? impl_->collide[static_cast<size_t>(layer)] : kAllLayers;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool on) {
    if (!validLayer(a) || !validLayer(b) || layersCollide(a, b) == on) return;
    auto& m = impl_->collide;
    if (on) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    for (auto& x : impl_->proxies) impl_->refilter(*x);
}

size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(impl_->world.GetBodyCount()) + impl_->freeBodies;
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->proxies.size();
}
size_t PhysicsWorld::triggerPairCount() const {
    return static_cast<size_t>(std::count_if(impl_->pairs.begin(), impl_->pairs.end(),
                                             [](const physics_detail::Pair& p) { return !p.dead; }));
}

// --- the step ---------------------------------------------------------------------------

struct PhysicsWorld_Access {
    // `body`: the b2Body or the FreeBody that holds it.
    template <class B2>
    static void applyPending(Rigidbody2D& rb, B2* body, float h, PhysicsWorld::Impl& m, PhysicsWorld::Impl::Body& b) {
        if (rb.hasPendingVelocity_) {
            body->SetLinearVelocity(saneVec({rb.pendingVelocity_.x, rb.pendingVelocity_.y}, kMaxSpeed));
            rb.hasPendingVelocity_ = false;
        }
        if (rb.hasPendingAngular_) {
            body->SetAngularVelocity(saneFloat(rb.pendingAngular_, kMaxSpeed));
            rb.hasPendingAngular_ = false;
        }
        if (!rb.hasPendingMove_) return;
        rb.hasPendingMove_ = false;
        const b2Vec2 target = saneVec({rb.pendingMove_.x, rb.pendingMove_.y}, kMaxCoordinate);
        // Box2D caps a step's travel (b2_maxTranslation): longer moves and static bodies jump.
        const b2Vec2 delta = target - body->GetPosition();
        const bool jump = b.type == BodyType::Static || delta.Length() > 0.9f * b2_maxTranslation;
        if (jump) m.setTransform(b, target, body->GetAngle());
        if (b.type == BodyType::Static) return;
        b.moving = true;
        b.savedVelocity = body->GetLinearVelocity();
        body->SetLinearVelocity(jump ? b2Vec2(0.0f, 0.0f) : saneVec((1.0f / h) * delta, kMaxSpeed));
        body->SetAwake(true);
    }
};

void PhysicsWorld::step(float h) {
    if (shuttingDown_ || h <= 0.0f) return;
    Impl& m = *impl_;
    std::optional<FrameProfile::Scope> timing(std::in_place, FrameProfile::Physics);
    m.stepLength = h;
    m.flush();
    m.syncBeforeStep();
    m.clearMoved();
    // Masses once the shapes are built, then velocities and moves given since the last step, in
    // the order of the body list (a move can be a jump, which Box2D files in that order). A jump
    // leaves the body's `before` as it was, so the body is read back to where it jumped.
    for (Body* b : m.massQueue)
        if (b && b->massDirty) {
            m.placeBody(*b);
            m.applyMass(*b);
        }
    m.massQueue.clear();
    if (!m.pendingQueue.empty()) {
        auto& q = m.pendingQueue;
        q.erase(std::remove(q.begin(), q.end(), static_cast<Body*>(nullptr)), q.end());
        std::sort(q.begin(), q.end(), [](const Body* a, const Body* b) { return a->index < b->index; });
        for (Body* b : q) {
            b->pendingQueued = false;
            m.placeBody(*b);
            b->asleep = false;
            b->with([&](auto& k) { PhysicsWorld_Access::applyPending(*b->rb, &k, h, m, *b); });
        }
        q.clear();
    }

    // Two passes Box2D makes over every body do nothing in a world without solid shapes or without
    // forces: time-of-impact solving, which without contacts only resets what the next such
    // solve resets first, and clearing forces that are all zero already.
    m.world.SetContinuousPhysics(m.world.GetProxyCount() > 0 || m.world.GetContactCount() > 0);
    m.world.SetAutoClearForces(m.forcesApplied);
    const bool clearForces = m.forcesApplied;
    m.forcesApplied = false;
    if (m.posedFree) noteNewContacts(m.world);  // as the placing of a b2Body would have
    m.posedFree = false;
    m.world.Step(h, 8, 3);

    // Bodies Box2D does not hold take the same step here: each is an island of its own, so the
    // order they go in changes nothing.
    const b2Vec2 gravity = m.world.GetGravity();
    const bool allowSleep = m.world.GetAllowSleeping();
    for (auto& b : m.bodies) {
        m.placeBody(*b);
        if (!b->body) {
            FreeBody& f = b->free;
            if (f.simulated()) f.solve(h, gravity, allowSleep);
            if (clearForces) {
                f.force.SetZero();
                f.torque = 0.0f;
            }
        }
        if (b->moving) {
            b->with([&](auto& k) { k.SetLinearVelocity(b->savedVelocity); });
            b->moving = false;
        }
        const bool moved = m.readBack(*b);
        m.settle(*b);
        // The trigger leaves of the colliders that moved with it, while its records are at hand.
        if (moved || b->pushed) {
            b->pushed = false;
            m.refitLeaves(*b);
        }
    }
    timing.emplace(FrameProfile::Triggers);
    m.findPairs();
    m.dispatchEvents();
}

// --- queries ------------------------------------------------------------------------------

bool PhysicsWorld::Impl::passes(const Proxy& x, unsigned mask, bool includeTriggers) const {
    if (x.inputs.trigger && !includeTriggers) return false;
    return validLayer(x.layer) ? ((mask >> x.layer) & 1u) != 0 : mask == kAllLayers;
}

namespace {

// Collects the colliders with a part that passes `test`, keeping the lowest serial or all of them.
template <class Test>
struct Gather {
    Gather(const PhysicsWorld::Impl& i, unsigned m, bool t, bool a, Test fn)
        : impl(&i), mask(m), triggers(t), test(std::move(fn)), all(a) {}
    const PhysicsWorld::Impl* impl;
    unsigned mask;
    bool triggers;
    Test test;
    bool all;
    std::vector<Proxy*> hits;
    Proxy* best = nullptr;
    bool QueryCallback(Proxy* x) {
        if (!x || !x->body || !impl->passes(*x, mask, triggers)) return true;
        if (!all && best && best->serial < x->serial) return true;
        const b2Transform& xf = x->body->xf();
        bool hit = false;
        for (int i = 0; i < x->partCount && !hit; ++i)
            hit = test(x->parts[static_cast<size_t>(i)].shape(), xf);
        if (!hit) return true;
        if (all)
            hits.push_back(x);
        else
            best = x;
        return true;
    }
};

template <class Test>
Gather<Test> gather(const PhysicsWorld::Impl& impl, const b2AABB& box, unsigned mask, bool triggers, bool all,
                    Test test) {
    Gather<Test> g(impl, mask, triggers, all, std::move(test));
    impl.forTrees(mask, [&](const physics_detail::LeafGrid& tree) {
        tree.query(box, [&](Proxy* x) { g.QueryCallback(x); });
    });
    return g;
}

b2AABB around(const glm::vec2& c, float r) {
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    return box;
}

}  // namespace

namespace {

// The colliders touching a circle: every one (all) or the best one.
auto circleQuery(const PhysicsWorld::Impl& impl, const glm::vec2& center, float radius, unsigned mask,
                 bool includeTriggers, bool all) {
    b2CircleShape circle;
    circle.m_p = {center.x, center.y};
    circle.m_p = saneVec(circle.m_p, kMaxCoordinate);
    circle.m_radius = std::max(saneFloat(radius, kMaxCoordinate), 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    return gather(impl, around(center, circle.m_radius), mask, includeTriggers, all,
                  [circle, identity](const b2Shape& shape, const b2Transform& xf) {
                      return b2TestOverlap(&circle, 0, &shape, 0, identity, xf);
                  });
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapCircleAll(const glm::vec2& center, float radius, unsigned mask,
                                                      bool includeTriggers) const {
    impl_->flush();
    auto g = circleQuery(*impl_, center, radius, mask, includeTriggers, true);
    std::sort(g.hits.begin(), g.hits.end(),
              [](const Proxy* a, const Proxy* b) { return a->serial < b->serial; });
    g.hits.erase(std::unique(g.hits.begin(), g.hits.end()), g.hits.end());
    std::vector<Collider*> out;
    out.reserve(g.hits.size());
    for (Proxy* x : g.hits) out.push_back(x->collider);
    return out;
}

Collider* PhysicsWorld::overlapCircle(const glm::vec2& center, float radius, unsigned mask,
                                      bool includeTriggers) const {
    impl_->flush();
    auto g = circleQuery(*impl_, center, radius, mask, includeTriggers, false);
    return g.best ? g.best->collider : nullptr;
}

Collider* PhysicsWorld::overlapPoint(const glm::vec2& point, unsigned mask, bool includeTriggers) const {
    impl_->flush();
    const b2Vec2 p{point.x, point.y};
    auto g = gather(*impl_, around(point, 0.0f), mask, includeTriggers, false,
                    [&](const b2Shape& shape, const b2Transform& xf) { return shape.TestPoint(xf, p); });
    return g.best ? g.best->collider : nullptr;
}

RaycastHit PhysicsWorld::raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                 unsigned mask, bool includeTriggers) const {
    impl_->flush();
    RaycastHit hit;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(distance > 0.0f) || !std::isfinite(distance)) return hit;
    const glm::vec2 dir = direction / len;
    struct Ray {
        const Impl* impl;
        unsigned mask;
        bool triggers;
        Proxy* best = nullptr;
        float fraction = 2.0f;
        b2Vec2 point, normal;
        float RayCastCallback(const b2RayCastInput& input, Proxy* x) {
            if (!x || !x->body || !impl->passes(*x, mask, triggers)) return input.maxFraction;
            const b2Transform& xf = x->body->xf();
            for (int i = 0; i < x->partCount; ++i) {
                b2RayCastOutput out;
                if (!x->parts[static_cast<size_t>(i)].shape().RayCast(&out, input, xf, 0)) continue;
                const float t = out.fraction;
                if (t < fraction || (t == fraction && best && x->serial < best->serial)) {
                    best = x;
                    fraction = t;
                    point = (1.0f - t) * input.p1 + t * input.p2;
                    normal = out.normal;
                }
            }
            return best ? std::min(fraction, input.maxFraction) : input.maxFraction;
        }
    } ray;
    ray.impl = impl_.get();
    ray.mask = mask;
    ray.triggers = includeTriggers;
    b2RayCastInput input;
    input.p1 = {origin.x, origin.y};
    input.p2 = {origin.x + dir.x * distance, origin.y + dir.y * distance};
    // A ray of no length, or one that leaves the world's range, finds nothing.
    const b2Vec2 span = input.p2 - input.p1;
    auto inRange = [](const b2Vec2& p) {
        return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;  // false for NaN
    };
    if (!inRange(input.p1) || !inRange(input.p2) || !(span.LengthSquared() > 0.0f)) return hit;
    input.maxFraction = 1.0f;
    impl_->forTrees(mask, [&](const physics_detail::LeafGrid& tree) {
        input.maxFraction = std::min(1.0f, ray.fraction);
        tree.rayCast(input, [&](const b2RayCastInput& in, Proxy* x) { return ray.RayCastCallback(in, x); });
    });
    if (!ray.best) return hit;
    hit.collider = ray.best->collider;
    hit.point = {ray.point.x, ray.point.y};
    hit.normal = {ray.normal.x, ray.normal.y};
    hit.distance = ray.fraction * distance;
    return hit;
}

}  // namespace pustosh
