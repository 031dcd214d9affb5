// Colliders and rigidbodies as Box2D bodies and fixtures: attaching a collider to the nearest
// rigidbody (or a static body of its own), building its shape in the body's frame, and keeping
// bodies and transforms in step with each other around the Box2D step.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics_impl.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

using namespace physics_detail;

namespace {
// Puts `item` on `queue` unless its flag says it is there already.
template <class T>
void queueOnce(bool& queued, std::vector<T*>& queue, T* item) {
    if (queued) return;
    queued = true;
    queue.push_back(item);
}
}  // namespace

namespace physics_detail {

namespace {
// The angle of the object's up axis.
float upAngle(const glm::vec4& c1) {
    return saneFloat((c1.x == 0.0f && c1.y == 0.0f) ? 0.0f : std::atan2(-c1.x, c1.y), 4.0f);
}
}  // namespace

Frame axesOf(const glm::mat4& w) {
    Frame f;
    const glm::vec3 c0(w[0]), c1(w[1]);
    // Mirroring shows as a flipped x axis.
    f.mirror = (c0.x * c1.y - c0.y * c1.x) < 0.0f ? -1.0f : 1.0f;
    f.sx = saneFloat(glm::length(c0), kMaxExtent, 1.0f);
    f.sy = saneFloat(glm::length(c1), kMaxExtent, 1.0f);
    return f;
}

Frame frameOf(const glm::mat4& w) {
    Frame f = axesOf(w);
    // The angle is that of the object's up axis.
    f.angle = upAngle(w[1]);
    f.origin = saneVec({w[3].x, w[3].y}, kMaxCoordinate);
    return f;
}

Pose poseOf(const glm::mat4& w, TurnCache& cache) {
    // The bits of the floats (memcpy: the browser build's library has no std::bit_cast).
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &w[1].x, sizeof x);
    std::memcpy(&y, &w[1].y, sizeof y);
    if (x != cache.x || y != cache.y) {
        cache.x = x;
        cache.y = y;
        cache.angle = upAngle(w[1]);
    }
    return {saneVec({w[3].x, w[3].y}, kMaxCoordinate), cache.angle};
}

Frame relativeTo(const Frame& f, const Pose& body) {
    Frame r = f;
    const bool turned = body.angle != 0.0f;  // as in specFor
    const float c = turned ? std::cos(body.angle) : 1.0f, s = turned ? std::sin(body.angle) : body.angle;
    const b2Vec2 d = f.origin - body.p;
    r.origin = {c * d.x + s * d.y, -s * d.x + c * d.y};
    r.angle = f.angle - body.angle;
    return r;
}

ShapeSpec specFor(ShapeKind kind, const ShapeInputs& in, const Frame& rel) {
    ShapeSpec s;
    // Not turned in its body's frame (a collider on its body's own object): the cosine and sine
    // of a zero of either sign are 1 and that zero.
    const bool turned = rel.angle != 0.0f;
    const float c = turned ? std::cos(rel.angle) : 1.0f, sn = turned ? std::sin(rel.angle) : rel.angle;
    const b2Vec2 off{rel.mirror * rel.sx * in.offset.x, rel.sy * in.offset.y};
    s.center = {rel.origin.x + c * off.x - sn * off.y, rel.origin.y + sn * off.x + c * off.y};
    s.angle = rel.angle;
    if (kind == ShapeKind::Circle) {
        const float r = std::fabs(in.dims.x) * std::max(rel.sx, rel.sy);
        s.half = {r, r};
    } else {
        s.half = {0.5f * std::fabs(in.dims.x) * rel.sx, 0.5f * std::fabs(in.dims.y) * rel.sy};
    }
    s.center = saneVec(s.center, kMaxCoordinate);
    s.half = {saneFloat(s.half.x, kMaxExtent), saneFloat(s.half.y, kMaxExtent)};
    return s;
}

bool nearlySame(const ShapeSpec& a, const ShapeSpec& b) {
    auto near = [](float x, float y) {
        return std::fabs(x - y) <= 1e-5f * (1.0f + std::fabs(x) + std::fabs(y));
    };
    return near(a.center.x, b.center.x) && near(a.center.y, b.center.y) && near(a.angle, b.angle) &&
           near(a.half.x, b.half.x) && near(a.half.y, b.half.y);
}

}  // namespace physics_detail

namespace {

constexpr float kMinHalf = 0.005f;  // Box2D refuses polygons thinner than its slop

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

Pose poseOf(const Transform& t) {
    Frame f = frameOf(t.localToWorld());
    return {f.origin, f.angle};
}

ShapeInputs inputsOf(const Proxy& x) {
    const Collider& c = *x.collider;
    ShapeInputs in;
    in.offset = c.offset();
    in.trigger = c.isTrigger();
    in.friction = c.friction();
    in.bounciness = c.bounciness();
    switch (x.kind) {
        case ShapeKind::Box:
            in.dims = static_cast<const BoxCollider2D&>(c).size();
            break;
        case ShapeKind::Circle:
            in.dims = {static_cast<const CircleCollider2D&>(c).radius(), 0.0f};
            break;
        case ShapeKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider2D&>(c);
            in.dims = cap.size();
            in.horizontal = cap.horizontal();
            break;
        }
    }
    return in;
}

b2Vec2 rotate(const b2Vec2& v, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// --- registration ----------------------------------------------------------------------

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.proxy()) return;
    auto x = std::make_unique<Proxy>();
    x->collider = &c;
    x->object = &c.gameObject();
    x->kind = c.shape();
    x->serial = c.serial();
    x->reg = nextReg++;
    x->layer = c.gameObject().layer();
    x->index = static_cast<std::uint32_t>(proxies.size());
    c.setProxy(x.get());
    link(c.gameObject(), *x);
    watch(c.gameObject());
    queue(*x);
    proxies.push_back(std::move(x));
}

void PhysicsWorld::Impl::link(GameObject& o, Record& r) {
    r.nextOnObject = o.physicsRecords();
    o.physicsRecords() = &r;
}

void PhysicsWorld::Impl::unlink(GameObject& o, Record& r) {
    for (Record** at = &o.physicsRecords(); *at; at = &(*at)->nextOnObject)
        if (*at == &r) {
            *at = r.nextOnObject;
            r.nextOnObject = nullptr;
            return;
        }
}

void PhysicsWorld::Impl::queueSync(Proxy& x) { queueOnce(x.syncQueued, syncQueue, &x); }

void PhysicsWorld::Impl::queueSettings(Rigidbody2D& rb) {
    Body* b = static_cast<Body*>(rb.body());
    if (!b) return;  // read when its body is made
    queueOnce(b->settingsQueued, settingsQueue, b);
}

void PhysicsWorld::Impl::layerChanged(GameObject& o) {
    for (Record* r = o.physicsRecords(); r; r = r->nextOnObject)
        if (!r->isBody) queueSync(*static_cast<Proxy*>(r));
}

void PhysicsWorld::Impl::queue(Proxy& x) {
    x.dirty = true;
    if (x.queued) return;
    x.queued = true;
    dirtyProxies.push_back(&x);
}

void PhysicsWorld::Impl::watch(GameObject& o) {
    ++o.physicsItems();
    // Its placement is worked out at the next step whatever state its transform is in.
    if (o.physicsMovedSlot() < 0) noteMoved(o);
}

void PhysicsWorld::Impl::unwatch(GameObject& o) {
    if (o.physicsItems() > 0) --o.physicsItems();
    if (o.physicsItems() > 0 || o.physicsMovedSlot() < 0) return;
    owner.movedObjects()[static_cast<size_t>(o.physicsMovedSlot())] = nullptr;
    o.physicsMovedSlot() = -1;
}

void PhysicsWorld::Impl::noteMoved(GameObject& o) {
    auto& moved = owner.movedObjects();
    o.physicsMovedSlot() = static_cast<std::int32_t>(moved.size());
    moved.push_back(&o);
}

void PhysicsWorld::Impl::clearMoved() {
    auto& moved = owner.movedObjects();
    for (GameObject* o : moved)
        if (o) {
            o->transform().localToWorld();
            o->physicsMovedSlot() = -1;
        }
    moved.clear();
}

void PhysicsWorld::Impl::markDirty(Collider& c) {
    if (Proxy* x = c.proxy()) queue(*x);
}

void PhysicsWorld::Impl::destroyFixtures(Proxy& x) {
    const bool had = x.fixtureCount > 0;
    if (had && x.body && x.body->body) {
        for (int i = 0; i < x.fixtureCount; ++i) x.body->body->DestroyFixture(x.fixtures[static_cast<size_t>(i)]);
        x.body->fixtureTotal -= x.fixtureCount;
        x.body->solid = x.body->fixtureTotal > 0;
    }
    x.fixtures = {};
    x.fixtureCount = 0;
    x.built = false;
    x.collider->setFixture(nullptr);
    if (had && x.body && x.body->rb) dirtyMass(*x.body);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    Proxy* x = c.proxy();
    if (!x) return;
    ++removals;
    if (world.IsLocked())
        spdlog::error("physics: collider of '{}' removed during the step", c.gameObject().path());
    // Pairs of this collider end now; exits go out after it has left the world.
    const size_t first = endPairs(*x);
    struct Release {
        std::vector<Ref<Collider>>& list;
        size_t size;
        ~Release() { list.resize(size); }
    } release{partners, first};
    const size_t last = partners.size();

    if (x->queued)
        if (auto it = std::find(dirtyProxies.begin(), dirtyProxies.end(), x); it != dirtyProxies.end())
            dirtyProxies.erase(it);
    if (x->syncQueued) std::replace(syncQueue.begin(), syncQueue.end(), x, static_cast<Proxy*>(nullptr));
    unlink(c.gameObject(), *x);
    dropLeaf(*x);
    if (x->refitQueued) std::replace(movedOwn.begin(), movedOwn.end(), x, static_cast<Proxy*>(nullptr));
    destroyFixtures(*x);
    if (x->body && x->body != x->own.get()) {
        x->body->eraseProxy(x);
    }
    if (x->own) {
        if (x->own->body)
            world.DestroyBody(x->own->body);
        else
            --freeBodies;
    }
    const size_t slot = x->index;
    if (slot != proxies.size() - 1) {
        std::swap(proxies[slot], proxies.back());
        proxies[slot]->index = static_cast<std::uint32_t>(slot);
    }
    proxies.pop_back();  // x is gone from here on
    c.setProxy(nullptr);
    unwatch(c.gameObject());

    if (owner.shuttingDown()) return;
    for (size_t i = first; i < last; ++i) {
        Collider* other = partners[i].get();
        if (!other) continue;
        Event e{EventKind::Exit, 0, &c, other, 0, 0};
        deliver(EventKind::Exit, *other, c, e);
        deliver(EventKind::Exit, c, *other, e);
    }
}

void PhysicsWorld::Impl::addBody(Rigidbody2D& rb) {
    if (rb.body()) return;
    auto b = std::make_unique<Body>();
    b->id = nextBodyId++;
    b->rb = &rb;
    b->object = &rb.gameObject();
    b->synced = poseOf(rb.transform().localToWorld(), b->turn);
    b->type = rb.type();
    b->gravityScale = rb.gravityScale();
    b->drag = rb.linearDrag();
    b->freeze = rb.freezeRotation();
    b->bullet = rb.bullet();
    b->mass = rb.mass();
    // The settings go in with the body (what setting them on a new body leaves, without working
    // out a fixed rotation's mass on the way: applyMass does that below).
    b2BodyDef def;
    def.type = toB2(rb.type());
    def.position = b->synced.p;
    def.angle = b->synced.angle;
    def.gravityScale = b->gravityScale;
    const bool dragFits = b->drag >= 0.0f && std::isfinite(b->drag);  // what Box2D takes in a definition
    if (dragFits) def.linearDamping = b->drag;
    def.fixedRotation = b->freeze;
    def.bullet = b->bullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b.get());
    makeBody(*b, def);
    if (!dragFits) b->with([&](auto& k) { k.SetLinearDamping(b->drag); });
    b->beforeIsSynced = true;
    rb.setBody(b.get());
    link(rb.gameObject(), *b);
    watch(rb.gameObject());
    b->index = static_cast<std::uint32_t>(bodies.size());
    Body* raw = b.get();
    bodies.push_back(std::move(b));
    applyMass(*raw);
    if (rb.hasPending()) queuePending(rb);

    // Colliders of this object and its children now attach to the nearest body.
    std::vector<GameObject*>& stack = bodyWalk;
    stack.assign(1, &rb.gameObject());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The colliders in the world are among the object's records (an object with none has
        // nothing to attach).
        for (Record* r = o->physicsRecords(); r; r = r->nextOnObject)
            if (!r->isBody) queue(*static_cast<Proxy*>(r));
        for (GameObject* ch : o->children()) stack.push_back(ch);
    }
}

void PhysicsWorld::Impl::makeBody(Body& b, const b2BodyDef& def) {
    // A body goes without a b2Body until it has a solid shape: Box2D would only carry it.
    if (everyBodyInBox2D) {
        b.body = world.CreateBody(&def);
    } else {
        b.free.init(def);
        ++freeBodies;
    }
}

void PhysicsWorld::Impl::giveB2Body(Body& b) {
    // Box2D lists its bodies newest first, and the order it steps and files them in shows in
    // what touches what: the new b2Body goes where it would stand had it been made with the body.
    placeBody(b);
    const std::uint64_t id = b.id;
    b.body = makeB2Body(world, b.free, reinterpret_cast<uintptr_t>(&b),
                        [id](b2Body* other) { return bodyOf(other)->id < id; });
    --freeBodies;
}

void PhysicsWorld::Impl::removeBody(Rigidbody2D& rb) {
    Body* b = static_cast<Body*>(rb.body());
    if (!b) return;
    // The colliders fall back to a parent's body or to static bodies at the next flush.
    b->forEachProxy([&](Proxy* x) {
        x->fixtures = {};
        x->fixtureCount = 0;
        x->built = false;
        x->body = nullptr;
        x->onBodyObject = false;
        x->collider->setFixture(nullptr);
        queue(*x);
    });
    if (b->massDirty) std::replace(massQueue.begin(), massQueue.end(), b, static_cast<Body*>(nullptr));
    if (b->pendingQueued) std::replace(pendingQueue.begin(), pendingQueue.end(), b, static_cast<Body*>(nullptr));
    if (b->settingsQueued)
        std::replace(settingsQueue.begin(), settingsQueue.end(), b, static_cast<Body*>(nullptr));
    unlink(rb.gameObject(), *b);
    if (b->body)
        world.DestroyBody(b->body);
    else
        --freeBodies;
    rb.setBody(nullptr);
    unwatch(rb.gameObject());
    const size_t slot = b->index;
    if (slot != bodies.size() - 1) {
        std::swap(bodies[slot], bodies.back());
        bodies[slot]->index = static_cast<std::uint32_t>(slot);
    }
    bodies.pop_back();
}

PhysicsWorld::Impl::Body* PhysicsWorld::Impl::nearestBody(const Collider& c) const {
    for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
        if (o->physicsItems() == 0) continue;  // holds no body in the world
        if (auto* rb = o->getComponent<Rigidbody2D>())
            if (auto* b = static_cast<Body*>(rb->body())) return b;
    }
    return nullptr;
}

// --- shapes ------------------------------------------------------------------------------

void PhysicsWorld::Impl::flush() {
    if (dirtyProxies.empty()) return;
    // In the order of the collider list, as a pass over all of them would take them.
    flushing.swap(dirtyProxies);
    std::sort(flushing.begin(), flushing.end(), [](const Proxy* a, const Proxy* b) { return a->index < b->index; });
    for (Proxy* x : flushing) {
        x->queued = false;
        if (x->dirty) attach(*x);
    }
    flushing.clear();
}

void PhysicsWorld::Impl::attach(Proxy& x) {
    x.dirty = false;
    Body* target = nearestBody(*x.collider);
    const bool hasOwn = x.own != nullptr;
    if (target != x.body || (!target && !hasOwn)) {
        destroyFixtures(x);
        if (x.body && x.body != x.own.get()) {
            x.body->eraseProxy(&x);
        }
        if (target) {
            if (x.own) {
                if (x.own->body)
                    world.DestroyBody(x.own->body);
                else
                    --freeBodies;
                x.own.reset();
            }
            x.body = target;
            target->addProxy(&x);
        } else {
            if (!x.own) {
                x.own = std::make_unique<Body>();
                x.own->id = nextBodyId++;
                x.own->object = &x.collider->gameObject();
                x.own->synced = poseOf(x.collider->transform());
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = x.own->synced.p;
                def.angle = x.own->synced.angle;
                def.userData.pointer = reinterpret_cast<uintptr_t>(x.own.get());
                makeBody(*x.own, def);
            }
            x.body = x.own.get();
        }
    }
    x.onBodyObject = x.body && x.body->rb && x.body->object == x.object;
    syncProxy(x, true);
}

void PhysicsWorld::Impl::syncProxy(Proxy& x, bool force, bool fields) {
    if (!x.body) return;
    GameObject& o = *x.object;
    ShapeInputs in = x.inputs;
    if (force || fields) {
        const int layer = o.layer();
        if (layer != x.layer) {
            x.layer = layer;
            refilter(x);
            // Its leaf goes to the tree of the new layer now, not when it next moves: queries and
            // the pair search look for it there.
            if (x.leaf >= 0) fitLeaf(x);
        }
        in = inputsOf(x);
    }
    // Unmoved (its object's transform, and so its body's placement, is as at the last sync) and
    // unchanged: nothing to do.
    if (!force && x.built && in == x.inputs && o.physicsMovedSlot() < 0) return;
    const glm::mat4& w = o.transform().localToWorld();
    Body& b = *x.body;
    Frame rel;
    if (x.own) {
        if (!force && x.built && x.sameWorld(w) && in == x.inputs) return;
        x.keepWorld(w);
        Frame f = frameOf(w);
        Pose pose{f.origin, f.angle};
        if (!(pose == b.synced)) {
            setTransform(b, pose.p, pose.angle);
            b.synced = pose;
            if (x.leaf >= 0) queueOnce(x.refitQueued, movedOwn, &x);
        }
        rel = f;
        rel.origin = {0.0f, 0.0f};
        rel.angle = 0.0f;
    } else {
        const bool sameObject = &o == b.object;
        glm::mat4 key = w;
        if (sameObject) key[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);  // the body carries the translation
        if (!force && x.built && x.sameWorld(key) && in == x.inputs &&
            (sameObject || b.synced == x.lastBodyPose))
            return;
        x.keepWorld(key);
        x.lastBodyPose = b.synced;
        // On the body's own object its frame is the body's: only the axes' lengths and flip count.
        rel = sameObject ? axesOf(w) : relativeTo(frameOf(w), b.synced);
    }
    ShapeSpec spec = specFor(x.kind, in, rel);
    const bool materialSame = in.trigger == x.inputs.trigger && in.friction == x.inputs.friction &&
                              in.bounciness == x.inputs.bounciness && in.horizontal == x.inputs.horizontal;
    x.inputs = in;
    // A field that is not a number differs from itself: it is looked at again at every step.
    if (!(in == in)) queueSync(x);
    if (!force && x.built && materialSame && nearlySame(spec, x.spec)) return;
    rebuild(x, spec);
}

void PhysicsWorld::Impl::rebuild(Proxy& x, const ShapeSpec& spec) {
    destroyFixtures(x);
    x.spec = spec;
    x.built = true;
    x.partCount = 0;
    x.boundsKnown = false;
    auto add = [&]() -> Part& { return x.parts[static_cast<size_t>(x.partCount++)]; };
    const float hx = std::max(spec.half.x, kMinHalf), hy = std::max(spec.half.y, kMinHalf);
    auto circle = [&](const b2Vec2& center, float r) {
        b2CircleShape& shape = add().makeCircle();
        shape.m_p = center;
        shape.m_radius = r;
    };
    switch (x.kind) {
        case ShapeKind::Box: {
            add().makePolygon().SetAsBox(hx, hy, spec.center, spec.angle);
            break;
        }
        case ShapeKind::Circle:
            circle(spec.center, hx);
            break;
        case ShapeKind::Capsule: {
            // Two round ends joined by a box; a capsule no longer than it is wide is a circle.
            const bool horiz = x.inputs.horizontal;
            const float r = horiz ? hy : hx;
            const float straight = (horiz ? hx : hy) - r;
            if (straight <= kMinHalf) {
                circle(spec.center, r);
                break;
            }
            const b2Vec2 axis = rotate(horiz ? b2Vec2(straight, 0.0f) : b2Vec2(0.0f, straight), spec.angle);
            circle(spec.center + axis, r);
            circle(spec.center - axis, r);
            add().makePolygon().SetAsBox(horiz ? straight : r, horiz ? r : straight, spec.center, spec.angle);
            break;
        }
    }
    // Solid colliders take part in Box2D's simulation; trigger areas live in the trigger tree only.
    if (!x.inputs.trigger) {
        b2FixtureDef def;
        def.friction = x.inputs.friction;
        def.restitution = x.inputs.bounciness;
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&x);
        if (!x.body->body) giveB2Body(*x.body);
        for (int i = 0; i < x.partCount; ++i) {
            def.shape = &x.parts[static_cast<size_t>(i)].shape();
            x.fixtures[static_cast<size_t>(x.fixtureCount++)] = x.body->body->CreateFixture(&def);
        }
        x.body->fixtureTotal += x.fixtureCount;
        x.body->solid = x.body->fixtureTotal > 0;
        x.collider->setFixture(x.fixtures[0]);
        if (x.body->rb) dirtyMass(*x.body);
    }
    const bool filterChanged =
        x.leaf >= 0 && (x.body->id != x.candidateBody || x.inputs.trigger != x.candidateTrigger);
    fitLeaf(x);
    if (filterChanged) resetCandidates(x);
    noteChanged(x);
}

void PhysicsWorld::Impl::refilter(Proxy& x) {
    for (int i = 0; i < x.fixtureCount; ++i) x.fixtures[static_cast<size_t>(i)]->Refilter();
    if (x.leaf >= 0) resetCandidates(x);
}

// --- bodies around the step ----------------------------------------------------------------

namespace {

void mark(std::vector<std::uint64_t>& marks, size_t slot) {
    marks[slot >> 6] |= std::uint64_t{1} << (slot & 63);
}

// Calls f(slot) for every marked slot, lowest first, and clears the marks.
template <class F>
void forMarked(std::vector<std::uint64_t>& marks, F&& f) {
    for (size_t w = 0; w < marks.size(); ++w) {
        std::uint64_t bits = marks[w];
        marks[w] = 0;
        while (bits) {
            f(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            bits &= bits - 1;
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::syncBeforeStep() {
    // Only records something was done to need a look: a body whose settings were written or whose
    // object moved, a collider whose fields or layer were written or whose object moved. What
    // reaches Box2D or the trigger trees goes in the order of the body and collider lists, as a
    // pass over all of them would take it, so Box2D sees the same calls in the same order. Two
    // things go at once, while the moved object is at hand: the move of a body with no solid
    // shapes (it touches that body alone), and the look at a collider on its own body's object
    // that nothing but a move changed (it changes nothing when only the placement moved).
    // With no fixture in the Box2D world, the b2Body of a body without solid shapes that sleeps
    // is not read or written by the Box2D step, and its placement touches nothing else: it can be
    // given its pose after the step, where the read back reads that b2Body anyway.
    deferPoses = world.GetProxyCount() == 0 && world.GetContactCount() == 0;
    bodyMarks.assign((bodies.size() + 63) / 64, 0);
    proxyMarks.assign((proxies.size() + 63) / 64, 0);
    for (Body* b : settingsQueue)
        if (b) mark(bodyMarks, b->index);
    settingsQueue.clear();
    for (Proxy* x : syncQueue)
        if (x) mark(proxyMarks, x->index);
    syncQueue.clear();
    for (GameObject*& o : owner.movedObjects()) {
        if (!o) continue;
        bool done = true;
        for (Record* r = o->physicsRecords(); r; r = r->nextOnObject) {
            if (r->isBody) {
                Body& b = *static_cast<Body*>(r);
                if (b.settingsQueued || b.solid) {
                    mark(bodyMarks, b.index);
                    done = false;
                } else {
                    pushPose(b);
                }
            } else if (Proxy& x = *static_cast<Proxy*>(r); !inStep(x)) {
                mark(proxyMarks, x.index);
                done = false;
            }
        }
        if (done) {  // its transform was worked out above
            o->physicsMovedSlot() = -1;
            o = nullptr;
        }
    }
    forMarked(bodyMarks, [&](size_t slot) {
        Body& b = *bodies[slot];
        if (b.settingsQueued) {
            b.settingsQueued = false;
            applySettings(b);
        }
        if (b.object->physicsMovedSlot() >= 0) pushPose(b);
    });
    forMarked(proxyMarks, [&](size_t slot) {
        Proxy& x = *proxies[slot];
        const bool fields = x.syncQueued;
        x.syncQueued = false;
        if (x.body) placeBody(*x.body);  // its leaf, or a fixture, may be fitted to the b2Body
        syncProxy(x, false, fields);
    });
}

bool PhysicsWorld::Impl::inStep(const Proxy& x) const {
    // What syncProxy finds for such a collider: its shape in its body's frame depends only on the
    // lengths of its object's x and y axes and whether x is flipped (the first two columns of
    // the world matrix, see frameOf and specFor), so when they are as at its last look the shape
    // is (a change of the third column alone leaves the shape as it was, which syncProxy would
    // find by working it out). The collider must be on a rigidbody's body on its own object (a static
    // collider's own body has no rigidbody).
    if (x.syncQueued || !x.built || !x.onBodyObject) return false;
    const glm::mat4& w = x.object->transform().localToWorld();
    return w[0] == x.lastAxes[0] && w[1] == x.lastAxes[1];
}

void PhysicsWorld::Impl::applySettings(Body& b) {
    b.with([&](auto& k) { applySettingsTo(b, k); });
}

template <class B2>
void PhysicsWorld::Impl::applySettingsTo(Body& b, B2& k) {
    const Rigidbody2D& rb = *b.rb;
    B2* body = &k;
    b.asleep = false;
    if (rb.type() != b.type) {
        b.type = rb.type();
        body->SetType(toB2(b.type));
        dirtyMass(b);
    }
    if (rb.gravityScale() != b.gravityScale) {
        b.gravityScale = rb.gravityScale();
        body->SetGravityScale(saneFloat(b.gravityScale, 1.0e3f));
        body->SetAwake(true);
    }
    if (rb.linearDrag() != b.drag) {
        b.drag = rb.linearDrag();
        body->SetLinearDamping(std::max(0.0f, saneFloat(b.drag, 1.0e3f)));
    }
    if (rb.freezeRotation() != b.freeze) {
        body->SetFixedRotation(b.freeze = rb.freezeRotation());
        dirtyMass(b);
    }
    if (rb.bullet() != b.bullet) body->SetBullet(b.bullet = rb.bullet());
    if (rb.mass() != b.mass) dirtyMass(b);
    // A setting that is not a number differs from itself: it is seen again at every step.
    if (!(b.gravityScale == b.gravityScale && b.drag == b.drag && rb.mass() == rb.mass()))
        queueSettings(*b.rb);
}

void PhysicsWorld::Impl::dirtyMass(Body& b) { queueOnce(b.massDirty, massQueue, &b); }

void PhysicsWorld::Impl::queuePending(Rigidbody2D& rb) {
    Body* b = static_cast<Body*>(rb.body());
    if (!b) return;  // queued when its body is made
    queueOnce(b->pendingQueued, pendingQueue, b);
}

void PhysicsWorld::Impl::applyMass(Body& b) {
    b.massDirty = false;
    b.mass = b.rb->mass();
    if (b.type != BodyType::Dynamic) return;
    b.with([&](auto& k) { applyMassTo(b, k); });
}

template <class B2>
void PhysicsWorld::Impl::applyMassTo(Body& b, B2& held) {
    B2* body = &held;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float m = std::max(saneFloat(b.mass, 1.0e6f, 1.0f), 1e-4f);
    const float cc = b2Dot(md.center, md.center);
    const float centralI = md.I - md.mass * cc;
    const float k = md.mass > 0.0f ? m / md.mass : 1.0f;
    md.mass = m;
    md.I = std::max(centralI * k, 0.0f) + m * cc;
    body->SetMassData(&md);
}

void PhysicsWorld::Impl::pushPose(Body& b) {
    const Pose pose = poseOf(b.object->transform().localToWorld(), b.turn);
    if (!(pose == b.synced)) {
        if (!b.body) {
            // Nothing reads a free body before the pass after the Box2D step, which reads the
            // same lines anyway, unless placeBody gives it its pose first.
            b.posePending = true;
            posedFree = true;
        } else if (deferPoses && b.asleep && !b.solid) {
            b.posePending = true;  // placeBody after the Box2D step, or before anything reads it
        } else {
            setTransform(b, pose.p, pose.angle);
            // A body without solid shapes has no contacts to find: it need not wake for a move.
            if (b.solid) b.body->SetAwake(true);
        }
        b.synced = pose;
        b.beforeIsSynced = true;
        b.pushed = true;
    }
}

void PhysicsWorld::Impl::settle(Body& b) {
    b.with([&](auto& k) { settleIn(b, k); });
}

template <class B2>
void PhysicsWorld::Impl::settleIn(Body& b, B2& k) {
    // A body with only trigger areas that nothing moves (no velocity, no gravity acting on it)
    // would be stepped by Box2D for nothing, as an island of its own: let it sleep. A velocity,
    // a new body type or a gravity scale wakes it again.
    B2* body = &k;
    b.asleep = !body->IsAwake();
    if (b.asleep || body->GetFixtureList()) return;
    if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f) return;
    const b2Vec2 v = body->GetLinearVelocity();
    if (v.x != 0.0f || v.y != 0.0f || body->GetAngularVelocity() != 0.0f) return;
    body->SetAwake(false);
    b.asleep = true;
}

void PhysicsWorld::Impl::woke(Rigidbody2D& rb) {
    if (auto* b = static_cast<Body*>(rb.body())) b->asleep = false;
}

bool PhysicsWorld::Impl::readBack(Body& b) {
    const b2Vec2 p = b.with([](const auto& k) { return k.GetPosition(); });
    const float a = b.with([](const auto& k) { return k.GetAngle(); });
    Pose before;
    if (b.beforeIsSynced) {
        // Unmoved, `before` may stay `synced`: it can differ from the b2Body's pose only in the sign
        // of a zero, which nothing that reads it tells apart (comparisons, and a turn's angle taken
        // off only when the angles differ).
        if (p.x == b.synced.p.x && p.y == b.synced.p.y && a == b.synced.angle) return false;
        before = b.synced;
        b.beforeIsSynced = false;
    } else {
        before = b.before;
    }
    b.before = {p, a};
    if (p.x == before.p.x && p.y == before.p.y && a == before.angle) return false;
    GameObject& o = *b.object;
    const bool filed = o.physicsMovedSlot() >= 0;  // a parent read back before it moved it
    Transform& t = o.transform();
    const glm::vec3 wp = t.position();
    t.setPosition({p.x, p.y, wp.z});
    if (a != before.angle)
        t.setRotation(glm::angleAxis(a - before.angle, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
    b.synced = poseOf(t.localToWorld(), b.turn);
    // Moved by the step alone and without turning, the body and the colliders on its own object
    // are in step with the transform as it now stands (the next push would find the pose it has,
    // the colliders' shapes in the body's frame depend on the turn only), so the object need not
    // be looked at again unless something moves it before the next step, which files it anew.
    // Its children stay filed: their colliders' place in the body changed.
    if (!filed && a == before.angle && onlyRecordsOf(o, b)) unfile(o);
    return true;
}

bool PhysicsWorld::Impl::onlyRecordsOf(GameObject& o, const Body& b) const {
    for (const Record* r = o.physicsRecords(); r; r = r->nextOnObject)
        if (r != &b && (r->isBody || static_cast<const Proxy*>(r)->body != &b)) return false;
    return true;
}

void PhysicsWorld::Impl::unfile(GameObject& o) {
    auto& moved = owner.movedObjects();
    const auto slot = static_cast<size_t>(o.physicsMovedSlot());
    if (slot + 1 == moved.size())
        moved.pop_back();
    else
        moved[slot] = nullptr;
    o.physicsMovedSlot() = -1;
}

}  // namespace pustosh
