// Trigger areas. After each Box2D step the touching pairs are found afresh: every collider on a
// rigidbody (of any type) looks up the broadphase around itself and tests exact overlap with
// the candidates; a pair counts when at least one side is a trigger and the layers interact.
// Box2D alone does not report kinematic or static bodies touching static colliders, which is
// why the pairs are not taken from its contact list. Comparing with the previous step's pairs
// gives enter (new), stay (continuing) and exit (ended) events, delivered after the step in
// that order, each group in the order of the colliders' creation.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/physics/physics_impl.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

using namespace physics_detail;

namespace {

b2AABB tightBounds(const b2Fixture* f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return box;
}

// Exact overlap; circles against circles and boxes take the cheap manifold routines, the rest GJK.
bool touching(const b2Fixture* fa, const b2Fixture* fb) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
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

bool PhysicsWorld::Impl::overlaps(const Proxy& a, const Proxy& b) const {
    for (int i = 0; i < a.fixtureCount; ++i) {
        const b2Fixture* fa = a.fixtures[static_cast<size_t>(i)];
        const b2AABB ba = tightBounds(fa);
        for (int j = 0; j < b.fixtureCount; ++j) {
            const b2Fixture* fb = b.fixtures[static_cast<size_t>(j)];
            if (!b2TestOverlap(ba, tightBounds(fb))) continue;
            if (touching(fa, fb)) return true;
        }
    }
    return false;
}

void PhysicsWorld::Impl::findPairs() {
    found.clear();
    struct Search : b2QueryCallback {
        Impl* impl;
        Proxy* self;
        bool ReportFixture(b2Fixture* f) override {
            Proxy* other = proxyOf(f);
            if (!other || other->stamp == impl->stamp) return true;
            other->stamp = impl->stamp;
            if (other->body == self->body) return true;  // parts of one body never touch
            // Two colliders on rigidbodies both search: the pair is taken from the older one only.
            if (other->body->rb && other->fixtureCount > 0 && other->serial < self->serial) return true;
            if (!self->inputs.trigger && !other->inputs.trigger) return true;
            if (!impl->owner.layersCollide(self->layer, other->layer)) return true;
            if (impl->overlaps(*self, *other)) impl->found.push_back(makePair(*self, *other));
            return true;
        }
    } search;
    search.impl = this;
    for (auto& body : bodies)
        for (Proxy* x : body->proxies) {
            if (x->fixtureCount == 0) continue;
            x->stamp = ++stamp;
            search.self = x;
            for (int i = 0; i < x->fixtureCount; ++i) world.QueryAABB(&search, tightBounds(x->fixtures[static_cast<size_t>(i)]));
        }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(), [](const Pair& p, const Pair& q) { return p.sameKey(q); }),
                found.end());
}

void PhysicsWorld::Impl::dispatchEvents() {
    // Merge the new pair set with the old one; commit it before anything is delivered, so that
    // a collider switched off by a handler ends the pairs it is in right now.
    for (auto& list : events) list.clear();
    auto add = [&](EventKind k, const Pair& p) {
        events[static_cast<size_t>(k)].push_back(
            Event{k, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.a->reg, p.b->reg});
    };
    size_t i = 0, j = 0;
    // Pairs already ended by a collider leaving the world were told their exit then.
    auto skipDead = [&] {
        while (i < pairs.size() && pairs[i].dead) ++i;
    };
    skipDead();
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
            add(EventKind::Exit, pairs[i++]);
        } else if (i == pairs.size() || found[j] < pairs[i]) {
            add(EventKind::Enter, found[j++]);
        } else {
            add(EventKind::Stay, found[j++]);
            ++i;
        }
        skipDead();
    }
    pairs.swap(found);
    for (auto& x : proxies) x->pairIdx.clear();
    for (std::uint32_t k = 0; k < pairs.size(); ++k) {
        pairs[k].a->pairIdx.push_back(k);
        pairs[k].b->pairIdx.push_back(k);
    }
    // The event lists are member scratch: handlers cannot start another step.
    for (const auto& list : events)
        for (const Event& e : list) {
            if (owner.shuttingDown()) return;
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            deliver(e.kind, *a, *b, e);
            if ((a = e.a.get()) && (b = e.b.get())) deliver(e.kind, *b, *a, e);
        }
}

void PhysicsWorld::Impl::deliver(EventKind kind, Collider& self, Collider& other, const Event& e) {
    GameObject& o = self.gameObject();
    auto valid = [&] {
        if (owner.shuttingDown() || !e.a || !e.b) return false;
        if (kind == EventKind::Exit) return true;
        // Enter and stay only while the pair is still in the world: a handler may have switched
        // one side off (its exit has then been delivered already).
        const Collider* a = e.a.get();
        const Collider* b = e.b.get();
        return a->proxy() && b->proxy() && a->proxy()->reg == e.regA && b->proxy()->reg == e.regB;
    };
    for (size_t i = 0; i < o.components().size(); ++i) {
        if (!valid()) return;
        Component* c = o.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        try {
            switch (kind) {
                case EventKind::Enter: c->onTriggerEnter(other); break;
                case EventKind::Stay: c->onTriggerStay(other); break;
                case EventKind::Exit: c->onTriggerExit(other); break;
            }
        } catch (const std::exception& ex) {
            spdlog::error("trigger handler of {} on '{}' failed: {}", c->typeName(), o.path(), ex.what());
        }
    }
}

}  // namespace pustosh
