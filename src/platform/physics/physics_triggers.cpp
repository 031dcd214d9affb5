// Trigger areas. Every built collider has a leaf in the world's own trigger broadphase (fat
// bounds filed along x per layer, see leaf_grid.hpp; apart from Box2D's world, which sees solid
// colliders only).
// After each Box2D step the leaves of colliders that moved are refitted; a leaf that leaves its
// fat bounds is paired with the leaves it now overlaps, and a pair that passes the filter (not
// parts of one body, at least one side on a rigidbody, at least one a trigger, layers that
// interact) becomes a candidate. Candidates are tested exactly while either side moves and
// dropped when their fat bounds part, so the work per step follows what moved. Box2D alone does
// not report kinematic or static bodies touching static colliders, which is why the pairs are
// not taken from its contact list. Comparing with the previous step's pairs gives enter (new),
// stay (continuing) and exit (ended) events, delivered after the step in that order, each group
// in the order of the colliders' creation.
#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "platform/physics/physics_impl.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

using namespace physics_detail;

namespace {

b2AABB boundsOf(const b2Shape& shape, const b2Transform& xf) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return box;
}

// Exact overlap; circles against circles and boxes take the cheap manifold routines, the rest GJK.
bool touching(const b2Shape* sa, const b2Transform& xa, const b2Shape* sb, const b2Transform& xb) {
    const auto ta = sa->GetType(), tb = sb->GetType();
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        auto* ca = static_cast<const b2CircleShape*>(sa);
        auto* cb = static_cast<const b2CircleShape*>(sb);
        const float r = ca->m_radius + cb->m_radius;
        return b2DistanceSquared(b2Mul(xa, ca->m_p), b2Mul(xb, cb->m_p)) < r * r;
    }
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2Manifold m;
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa, static_cast<const b2CircleShape*>(sb), xb);
        return m.pointCount > 0;
    }
    if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        b2Manifold m;
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb, static_cast<const b2CircleShape*>(sa), xa);
        return m.pointCount > 0;
    }
    return b2TestOverlap(sa, 0, sb, 0, xa, xb);
}

unsigned char missingBit(EventKind kind) {
    return kind == EventKind::Enter ? Component::kNoEnter
           : kind == EventKind::Stay ? Component::kNoStay
                                     : Component::kNoExit;
}

Pair makePair(Proxy& x, Proxy& y) {
    Pair p;
    if (x.serial < y.serial) {
        p.lo = x.serial, p.hi = y.serial, p.a = &x, p.b = &y;
    } else {
        p.lo = y.serial, p.hi = x.serial, p.a = &y, p.b = &x;
    }
    return p;
}

}  // namespace

namespace {

bool sameXf(const b2Transform& a, const b2Transform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

}  // namespace

namespace {

// A one-part collider's bounds with its body at p: the same bits as Box2D's ComputeAABB gives (a
// part's corner is (turned offset + position) -/+ skin, and adding one position to every turned
// vertex keeps their order, so the least turned offset plus the position is the least corner).
b2AABB placedBounds(const Proxy& x, const b2Vec2& p) {
    b2AABB box;
    box.lowerBound = {(x.boundsLo.x + p.x) - x.boundsSkin, (x.boundsLo.y + p.y) - x.boundsSkin};
    box.upperBound = {(x.boundsHi.x + p.x) + x.boundsSkin, (x.boundsHi.y + p.y) + x.boundsSkin};
    return box;
}

// The bounds of the collider's parts where its leaf was last fitted: a one-part collider's are
// worked out again from the leaf's line (as the fit worked them out), a larger one's were kept.
b2AABB boxOf(const Proxy& x) { return x.partCount == 1 ? placedBounds(x, x.leafXf.p) : x.multiBox; }

}  // namespace

namespace {

// The exact test of two colliders whose boxes meet (see overlaps), out of line: most pairs the
// pair search tests are told apart by their boxes alone, inline.
[[gnu::noinline]] bool partsTouch(const Proxy& a, const Proxy& b, const b2AABB& boxA, const b2AABB& boxB) {
    if (!a.body || !b.body) return false;
    assert(sameXf(a.body->xf(), a.leafXf) && sameXf(b.body->xf(), b.leafXf));
    const b2Transform& xa = a.leafXf;
    const b2Transform& xb = b.leafXf;
    const bool oneA = a.partCount == 1;
    const bool oneB = b.partCount == 1;
    for (int i = 0; i < a.partCount; ++i) {
        const b2Shape& sa = a.parts[static_cast<size_t>(i)].shape();
        const b2AABB ba = oneA ? boxA : boundsOf(sa, xa);
        for (int j = 0; j < b.partCount; ++j) {
            const b2Shape& sb = b.parts[static_cast<size_t>(j)].shape();
            if (!b2TestOverlap(ba, oneB ? boxB : boundsOf(sb, xb))) continue;
            if (touching(&sa, xa, &sb, xb)) return true;
        }
    }
    return false;
}

}  // namespace

bool PhysicsWorld::Impl::overlaps(const Proxy& a, const Proxy& b) const {
    // Every leaf was fitted where its body now stands before the search (the bodies that moved
    // had theirs refitted): its placement and the bounds of its parts there are in the record,
    // and two whose bounds miss are told apart without reading a shape, a body or any other line
    // of the two records.
    const b2AABB boxA = boxOf(a), boxB = boxOf(b);
    if (!b2TestOverlap(boxA, boxB)) return false;
    return partsTouch(a, b, boxA, boxB);
}

namespace {

b2AABB proxyBounds(const Proxy& x, const b2Transform& xf) {
    b2AABB box = boundsOf(x.parts[0].shape(), xf);
    for (int i = 1; i < x.partCount; ++i) box.Combine(boundsOf(x.parts[static_cast<size_t>(i)].shape(), xf));
    return box;
}

void eraseIndex(IndexList& list, std::uint32_t k) {
    for (auto& v : list)
        if (v == k) {
            v = list.back();
            list.pop_back();
            return;
        }
}

}  // namespace

// How many steps' travel a moving leaf's fat bounds reach ahead of it (Box2D's tree adds four
// times the displacement it is given): a projectile is refiled every dozen steps, not every three.
constexpr float kLead = 3.0f;

void PhysicsWorld::Impl::markMoved(Proxy& x) {
    if (x.leafMoved) return;
    x.leafMoved = true;
    movedLeaves.push_back(&x);
}

namespace {

// The bounds of the collider's parts at xf, the same bits as Box2D's ComputeAABB gives. A
// one-part collider's bounds about its origin were worked out for the turn it was last fitted
// with (every fit of one with known bounds leaves leafXf at that turn).
b2AABB boundsAt(Proxy& x, const b2Transform& xf) {
    if (x.partCount != 1) return proxyBounds(x, xf);
    if (!x.boundsKnown || xf.q.s != x.leafXf.q.s || xf.q.c != x.leafXf.q.c) {
        const Part& part = x.parts[0];
        if (part.round) {
            x.boundsLo = x.boundsHi = b2Mul(xf.q, part.circle.m_p);
            x.boundsSkin = part.circle.m_radius;
        } else {
            const b2PolygonShape& poly = part.polygon;
            x.boundsLo = x.boundsHi = b2Mul(xf.q, poly.m_vertices[0]);
            for (int32 i = 1; i < poly.m_count; ++i) {
                const b2Vec2 v = b2Mul(xf.q, poly.m_vertices[i]);
                x.boundsLo = b2Min(x.boundsLo, v);
                x.boundsHi = b2Max(x.boundsHi, v);
            }
            x.boundsSkin = poly.m_radius;
        }
        x.boundsKnown = true;
    }
    const b2AABB box = placedBounds(x, xf.p);
    assert(box.lowerBound == proxyBounds(x, xf).lowerBound && box.upperBound == proxyBounds(x, xf).upperBound);
    return box;
}

// A new leaf of a body whose mover said how fast it travels reaches as far ahead as a leaf
// refiled while moving that fast (Box2D's tree adds four times the displacement it is given), so
// that its first moves do not refile it.
b2AABB withTravel(b2AABB box, const Rigidbody2D* rb, float step) {
    if (!rb) return box;
    const glm::vec2 v = rb->expectedTravel();
    if (v.x == 0.0f && v.y == 0.0f) return box;
    const b2Vec2 d = (b2_aabbMultiplier * kLead * step) * saneVec({v.x, v.y}, kMaxSpeed);
    (d.x < 0.0f ? box.lowerBound.x : box.upperBound.x) += d.x;
    (d.y < 0.0f ? box.lowerBound.y : box.upperBound.y) += d.y;
    return box;
}

}  // namespace

void PhysicsWorld::Impl::fitLeaf(Proxy& x) {
    if (x.partCount == 0 || !x.body) return;
    fitLeafAt(x, x.body->xf());
}

void PhysicsWorld::Impl::fitLeafAt(Proxy& x, const b2Transform& xf) {
    const b2AABB box = boundsAt(x, xf);
    const int home = x.layer >= 0 && x.layer < 32 ? x.layer : kOddLayers;
    if (x.leaf >= 0 && x.leafTree != home) dropLeaf(x);  // a new layer: a leaf in another tree
    if (x.leaf < 0) {
        auto& tree = trees[static_cast<size_t>(home)];
        if (!tree) tree = std::make_unique<LeafGrid>();
        x.leaf = tree->create(withTravel(box, x.body->rb, stepLength), &x, x.fat);
        x.leafTree = home;
        x.candidateBody = x.body->id;
        x.candidateTrigger = x.inputs.trigger;
        markMoved(x);
    } else {
        // A collider still moving inside its fat bounds keeps its leaf (Box2D's own test would
        // reinsert anything that moves more than a few centimetres a step); a still one lets the
        // tree shrink bounds it has stopped needing.
        auto& tree = *trees[static_cast<size_t>(home)];
        const b2Vec2 d = xf.p - x.leafXf.p;
        const bool moving = d.x != 0.0f || d.y != 0.0f;
        if (!(moving && x.fat.Contains(box)) && tree.move(x.leaf, box, kLead * d, x.fat)) markMoved(x);
    }
    x.leafXf = xf;
    if (x.partCount != 1) x.multiBox = box;
}

void PhysicsWorld::Impl::dropLeaf(Proxy& x) {
    while (!x.candIdx.empty()) dropCandidate(x.candIdx.back());
    if (x.leafMoved) {
        std::replace(movedLeaves.begin(), movedLeaves.end(), &x, static_cast<Proxy*>(nullptr));
        x.leafMoved = false;
    }
    if (x.leaf >= 0) trees[static_cast<size_t>(x.leafTree)]->destroy(x.leaf);
    x.leaf = -1;
    x.leafTree = -1;
}

void PhysicsWorld::Impl::resetCandidates(Proxy& x) {
    while (!x.candIdx.empty()) dropCandidate(x.candIdx.back());
    x.candidateBody = x.body ? x.body->id : 0;
    x.candidateTrigger = x.inputs.trigger;
    if (x.leaf >= 0) markMoved(x);
}

bool PhysicsWorld::Impl::fatOverlap(const Proxy& a, const Proxy& b) const {
    return b2TestOverlap(a.fat, b.fat);
}

void PhysicsWorld::Impl::addCandidate(Proxy& a, Proxy& b) {
    if (a.body == b.body || !a.body || !b.body) return;  // parts of one body never touch
    if (!a.body->rb && !b.body->rb) return;              // nor two colliders without a rigidbody
    if (!a.inputs.trigger && !b.inputs.trigger) return;
    if (!owner.layersCollide(a.layer, b.layer)) return;
    const Proxy& shorter = a.candIdx.size() <= b.candIdx.size() ? a : b;
    const Proxy* partner = &shorter == &a ? &b : &a;
    for (std::uint32_t k : shorter.candIdx) {
        const Candidate& c = candidates[k];
        if (c.a == partner || c.b == partner) return;  // already a candidate
    }
    std::uint32_t k;
    if (!freeCandidates.empty()) {
        k = freeCandidates.back();
        freeCandidates.pop_back();
    } else {
        k = static_cast<std::uint32_t>(candidates.size());
        candidates.emplace_back();
    }
    candidates[k] = Candidate{};
    candidates[k].a = &a;
    candidates[k].b = &b;
    candidates[k].testAt = Candidate::stamp(pairStep);  // made by this search: tested in it
    a.candIdx.push_back(k);
    b.candIdx.push_back(k);
    a.hasCandidates = b.hasCandidates = true;
}

void PhysicsWorld::Impl::dropCandidate(std::uint32_t k) {
    Candidate& c = candidates[k];
    // Its pair goes on until the next step: the two colliders list it before the link goes.
    if (c.pair >= 0) {
        pairsOf(*c.a);
        pairsOf(*c.b);
    }
    eraseIndex(c.a->candIdx, k);
    eraseIndex(c.b->candIdx, k);
    if (c.a->candIdx.empty()) c.a->hasCandidates = false;
    if (c.b->candIdx.empty()) c.b->hasCandidates = false;
    c = Candidate{};
    freeCandidates.push_back(k);
}

IndexList& PhysicsWorld::Impl::pairsOf(Proxy& x) {
    if (x.pairsAt == commits) return x.pairIdx;
    // Not looked at since the pair set was committed: none of its pairs has ended since, and
    // every one is still linked from its candidate (dropCandidate sees to that).
    x.pairsAt = commits;
    x.pairIdx.clear();
    for (std::uint32_t k : x.candIdx)
        if (candidates[k].pair >= 0) x.pairIdx.push_back(static_cast<std::uint32_t>(candidates[k].pair));
    std::sort(x.pairIdx.begin(), x.pairIdx.end());
    return x.pairIdx;
}

void PhysicsWorld::Impl::endAllPairs() {
    pairs.clear();
    for (Candidate& c : candidates) c.pair = -1;
    ++commits;
}

size_t PhysicsWorld::Impl::endPairs(Proxy& x) {
    const size_t base = partners.size();
    for (std::uint32_t k : pairsOf(x)) {
        Pair& p = pairs[k];
        if (p.dead) continue;
        p.dead = true;  // left in place so the other colliders' pair indices stay valid
        Proxy* partner = p.a == &x ? p.b : p.a;
        eraseIndex(pairsOf(*partner), k);  // a proxy lists only its live pairs
        partners.emplace_back(partner->collider);
    }
    x.pairIdx.clear();
    return base;
}

void PhysicsWorld::Impl::refit(Proxy& x) {
    if (x.body) refitAt(x, x.body->xf());
}

void PhysicsWorld::Impl::refitAt(Proxy& x, const b2Transform& xf) {
    if (x.leaf < 0 || sameXf(xf, x.leafXf)) return;
    if (x.partCount != 0) fitLeafAt(x, xf);
    noteChanged(x);
}

void PhysicsWorld::Impl::noteChanged(Proxy& x) {
    if (!x.hasCandidates) return;
    for (std::uint32_t k : x.candIdx) candidates[k].testAt = Candidate::stamp(pairStep + 1);
}

void PhysicsWorld::Impl::refitLeaves(const Body& b) {
    // Its colliders are placed by it: the placement is read once, not through each collider.
    const b2Transform& xf = b.xf();
    b.forEachProxy([&](Proxy* x) {
        assert(x->body == &b);
        refitAt(*x, xf);
    });
}

void PhysicsWorld::Impl::findPairs() {
    // The leaves of colliders whose bodies moved were refitted as the bodies were read back
    // after the step; those of static colliders that code moved are refitted here.
    for (Proxy* x : movedOwn)
        if (x) {
            x->refitQueued = false;
            refit(*x);
        }
    movedOwn.clear();
    ++pairStep;
    // Leaves that were reinserted meet the leaves of the layers they interact with; of two
    // reinserted leaves the older collider reports the pair.
    for (size_t i = 0; i < movedLeaves.size(); ++i) {
        Proxy* x = movedLeaves[i];
        if (!x) continue;
        const b2AABB fat = x->fat;
        forTrees(owner.collisionMask(x->layer), [&](const LeafGrid& tree) {
            tree.query(fat, [&](Proxy* other) {
                if (other == x || (other->leafMoved && other->serial < x->serial)) return;
                addCandidate(*x, *other);
            });
        });
    }
    for (Proxy* x : movedLeaves)
        if (x) {
            x->leafMoved = false;
            for (std::uint32_t k : x->candIdx) {
                candidates[k].testAt = Candidate::stamp(pairStep);
                candidates[k].refiled = true;
            }
        }
    movedLeaves.clear();

    // The new pair set, in key order without sorting all of it: the pairs that go on touching
    // keep their order from the last step; only the pairs entering are sorted, then the two
    // lists are merged.
    entering.clear();
    for (std::uint32_t k = 0; k < candidates.size(); ++k) {
        Candidate& c = candidates[k];
        if (!c.live()) continue;
        const std::int32_t linked = c.pair;
        c.pair = -1;
        // A candidate neither of whose colliders changed is as the last search left it. Fat
        // bounds change only when a leaf is refiled (or made): of two unrefiled leaves the bounds
        // still overlap as they did when the pair was last looked at.
        if (c.testAt == Candidate::stamp(pairStep)) {
            if (c.refiled) {
                c.refiled = false;
                if (!fatOverlap(*c.a, *c.b)) {
                    dropCandidate(k);
                    continue;
                }
            }
            c.touching = overlaps(*c.a, *c.b);
        }
        if (!c.touching) continue;
        if (linked >= 0 && !pairs[static_cast<size_t>(linked)].dead) {
            pairs[static_cast<size_t>(linked)].still = true;
            continue;
        }
        Pair p = makePair(*c.a, *c.b);
        p.cand = k;
        entering.push_back(p);
    }
    std::sort(entering.begin(), entering.end());
}

void PhysicsWorld::Impl::dispatchEvents() {
    // One merge of the last step's pairs with the entering ones gives the new pair set and the
    // three event lists, each in key order. The set is committed before anything is delivered,
    // so that a collider switched off by a handler ends the pairs it is in right now.
    // The new set and the lists are written in place, not pushed one by one: the set is sized
    // first to what it can reach and cut to what it got at the end; the lists only ever grow
    // (entries past `listed` are left from earlier steps).
    found.resize(pairs.size() + entering.size());
    size_t kept = 0;
    auto reach = [&](EventKind k, size_t n) {
        auto& list = events[static_cast<size_t>(k)];
        if (list.size() < n) list.resize(n);
    };
    reach(EventKind::Enter, entering.size());
    reach(EventKind::Stay, pairs.size());
    reach(EventKind::Exit, pairs.size());
    std::array<size_t, 3> listed{};
    auto add = [&](EventKind k, const Pair& p) {
        const unsigned char no = missingBit(k);
        const unsigned char skip = ((p.a->noHooks & no) ? 1 : 0) | ((p.b->noHooks & no) ? 2 : 0);
        const auto kind = static_cast<size_t>(k);
        events[kind][listed[kind]++] = Event{k, skip, p.a->collider, p.b->collider, p.a->reg, p.b->reg};
    };
    auto enter = [&](const Pair& p, EventKind k) {
        candidates[p.cand].pair = static_cast<std::int32_t>(kept);  // its place in the new set
        found[kept++] = p;
        add(k, p);
    };
    size_t j = 0;
    for (Pair& p : pairs) {
        if (p.dead) continue;  // ended by a collider leaving the world: told its exit then
        while (j < entering.size() && entering[j] < p) enter(entering[j++], EventKind::Enter);
        // Found again as a new candidate (its old one was dropped meanwhile): it goes on.
        if (j < entering.size() && entering[j].sameKey(p)) {
            p.still = false;
            enter(entering[j++], EventKind::Stay);
        } else if (p.still) {
            p.still = false;
            enter(p, EventKind::Stay);
        } else {
            add(EventKind::Exit, p);
        }
    }
    for (; j < entering.size(); ++j) enter(entering[j], EventKind::Enter);
    found.resize(kept);
    pairs.swap(found);
    // The colliders' lists of their pairs are worked out only when one is needed (pairsOf).
    ++commits;
    // The event lists are member scratch: handlers cannot start another step.
    eventsAt = removals;
    hooksAt = hooksForgotten;
    for (size_t k = 0; k < events.size(); ++k)
        for (size_t i = 0; i < listed[k]; ++i) {
            const Event& e = events[k][i];
            if (owner.shuttingDown()) return;
            if (!skips(e, 1)) deliver(e.kind, *e.a, *e.b, e);
            if (!skips(e, 2)) deliver(e.kind, *e.b, *e.a, e);
        }
}

bool PhysicsWorld::Impl::skips(const Event& e, unsigned char side) const {
    if (!(e.skip & side)) return false;
    if (hooksAt == hooksForgotten) return true;
    // A component joined an object since the events were listed: ask the collider again.
    const Proxy* x = (side == 1 ? e.a : e.b)->proxy();
    return x && (x->noHooks & missingBit(e.kind));
}

void PhysicsWorld::Impl::componentAdded(GameObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->proxy()) {
            collider->proxy()->noHooks = 0;
            ++hooksForgotten;
        }
}

void PhysicsWorld::Impl::deliver(EventKind kind, Collider& self, Collider& other, const Event& e) {
    GameObject& o = self.gameObject();
    // Enter and stay only while the pair is still in the world: a handler may have switched one
    // side off (its exit has then been delivered already). Looked at only after a collider left
    // the world since the events were listed, and then again only after the next one left.
    std::uint64_t seen = eventsAt;
    auto valid = [&] {
        if (owner.shuttingDown()) return false;
        if (kind == EventKind::Exit || seen == removals) return true;
        seen = removals;
        const Collider* a = e.a;
        const Collider* b = e.b;
        return a->proxy() && b->proxy() && a->proxy()->reg == e.regA && b->proxy()->reg == e.regB;
    };
    const unsigned char missing = missingBit(kind);
    // Whether every component turned out to have no handler of this kind (then only the
    // do-nothing versions ran, which change nothing): the collider remembers it.
    bool none = true;
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->missingHooks() & missing) continue;
        if (!valid()) return;
        if (!c->isActiveAndEnabled()) {
            none = false;
            continue;
        }
        try {
            switch (kind) {
                case EventKind::Enter: c->onTriggerEnter(other); break;
                case EventKind::Stay: c->onTriggerStay(other); break;
                case EventKind::Exit: c->onTriggerExit(other); break;
            }
        } catch (const std::exception& ex) {
            spdlog::error("trigger handler of {} on '{}' failed: {}", c->typeName(), o.path(), ex.what());
        }
        if (!(c->missingHooks() & missing)) none = false;
    }
    if (none)
        if (Proxy* x = self.proxy()) x->noHooks |= missing;
}

}  // namespace pustosh
