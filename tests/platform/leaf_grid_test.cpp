// The trigger broadphase: fat bounds to the bit as Box2D's dynamic tree gives them for the same
// calls, the same refiling decisions, and queries and ray casts that find exactly what the tree
// (and a look at every leaf) finds, for leaves and boxes of every size and place.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "platform/physics/leaf_grid.hpp"

namespace pustosh::test {
namespace {

using physics_detail::LeafGrid;
using physics_detail::Proxy;

b2AABB box(float x0, float y0, float x1, float y1) {
    b2AABB b;
    b.lowerBound = {x0, y0};
    b.upperBound = {x1, y1};
    return b;
}

bool sameBits(const b2AABB& a, const b2AABB& b) {
    return std::memcmp(&a, &b, sizeof(b2AABB)) == 0;
}

std::string show(const b2AABB& b) {
    return "[" + std::to_string(b.lowerBound.x) + "," + std::to_string(b.lowerBound.y) + " .. " +
           std::to_string(b.upperBound.x) + "," + std::to_string(b.upperBound.y) + "]";
}

// Each leaf's collider stands for a number (its slot), so sets found can be compared.
Proxy* tag(std::size_t i) {
    return reinterpret_cast<Proxy*>(static_cast<std::uintptr_t>(i + 1) * 16);
}

// A grid and a tree fed the same calls, with the fat bounds each leaf was given.
struct Twin {
    LeafGrid grid;
    b2DynamicTree tree;
    struct Leaf {
        std::int32_t grid = -1, tree = -1;
        b2AABB fat{};
    };
    std::vector<Leaf> leaves;  // by slot; grid < 0: destroyed

    void create(std::size_t slot, const b2AABB& b) {
        if (leaves.size() <= slot) leaves.resize(slot + 1);
        Leaf& l = leaves[slot];
        l.grid = grid.create(b, tag(slot), l.fat);
        l.tree = tree.CreateProxy(b, tag(slot));
        ASSERT_TRUE(sameBits(l.fat, tree.GetFatAABB(l.tree))) << show(b) << " -> " << show(l.fat);
        ASSERT_TRUE(sameBits(grid.fatOf(l.grid), l.fat));
    }
    void move(std::size_t slot, const b2AABB& b, const b2Vec2& d) {
        Leaf& l = leaves[slot];
        b2AABB fat = l.fat;
        const bool refiled = grid.move(l.grid, b, d, fat);
        ASSERT_EQ(refiled, tree.MoveProxy(l.tree, b, d)) << show(b) << " from " << show(l.fat);
        if (refiled) l.fat = fat;
        ASSERT_TRUE(sameBits(l.fat, tree.GetFatAABB(l.tree))) << show(b);
        ASSERT_TRUE(sameBits(grid.fatOf(l.grid), l.fat));
    }
    void destroy(std::size_t slot) {
        Leaf& l = leaves[slot];
        grid.destroy(l.grid);
        tree.DestroyProxy(l.tree);
        l.grid = -1;
    }

    std::vector<Proxy*> everyOverlapping(const b2AABB& q) const {
        std::vector<Proxy*> out;
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (leaves[i].grid >= 0 && b2TestOverlap(leaves[i].fat, q)) out.push_back(tag(i));
        return out;
    }
    // The grid's, the tree's and every leaf's answer to a query, each sorted.
    void checkQuery(const b2AABB& q) const {
        std::vector<Proxy*> g;
        grid.query(q, [&](Proxy* p) { g.push_back(p); });
        struct Collect {
            const b2DynamicTree* tree;
            std::vector<Proxy*> found;
            bool QueryCallback(int32 id) {
                found.push_back(static_cast<Proxy*>(tree->GetUserData(id)));
                return true;
            }
        } t{&tree, {}};
        tree.Query(&t, q);
        std::sort(g.begin(), g.end());
        std::sort(t.found.begin(), t.found.end());
        const auto all = everyOverlapping(q);
        EXPECT_EQ(g, all) << "query " << show(q);
        EXPECT_EQ(t.found, all) << "query " << show(q);
    }
    // The nearest fat bounds a ray crosses (ties: the lowest slot), cast through the grid and
    // through the tree: the same leaf at the same fraction.
    void checkRay(const b2Vec2& p1, const b2Vec2& p2) const {
        struct Nearest {
            const b2DynamicTree* tree = nullptr;
            const Twin* twin = nullptr;
            Proxy* best = nullptr;
            float fraction = 2.0f;
            float hit(const b2RayCastInput& in, Proxy* p) {
                const auto slot = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) / 16 - 1);
                b2RayCastOutput out;
                if (!twin->leaves[slot].fat.RayCast(&out, in)) return in.maxFraction;
                if (out.fraction < fraction || (out.fraction == fraction && p < best))
                    best = p, fraction = out.fraction;
                return std::min(fraction, in.maxFraction);
            }
            float RayCastCallback(const b2RayCastInput& in, int32 id) {
                return hit(in, static_cast<Proxy*>(tree->GetUserData(id)));
            }
        };
        b2RayCastInput in;
        in.p1 = p1;
        in.p2 = p2;
        in.maxFraction = 1.0f;
        Nearest g, t;
        g.twin = t.twin = this;
        t.tree = &tree;
        grid.rayCast(in, [&](const b2RayCastInput& sub, Proxy* p) { return g.hit(sub, p); });
        tree.RayCast(&t, in);
        EXPECT_EQ(g.best, t.best) << "ray " << p1.x << "," << p1.y << " -> " << p2.x << "," << p2.y;
        EXPECT_EQ(g.fraction, t.fraction);
    }
};

// Boxes of every kind: points, shots, a character, bin edges, far away, huge, wider than any bin.
const std::vector<b2AABB>& shapes() {
    static const std::vector<b2AABB> list = {
        box(0, 0, 0, 0),                // a point at the origin
        box(-0.2f, 1.0f, -0.2f, 1.0f),  // a point left of it
        box(0.1f, 0.9f, 1.2f, 1.02f),   // a shot flying along x
        box(-0.6f, 0, 0.6f, 2.1f),      // a character
        box(31.9f, 0, 32.1f, 1),        // across a bin edge
        box(-64.0f, -1, -63.75f, 1),    // starting on one
        box(12.5f, 0.4f, 26.3f, 0.6f),  // a shot's long lead
        box(-30, -5, 30, 5),            // an area
        box(999990, 0, 1000000, 1),     // at the edge of the world
        box(-1000000, -3, -999999, 3),
        box(-10000, -10000, 10000, 10000),  // the largest collider
        box(-3e6f, 0, 3e6f, 1),             // wider than any bin
        box(5e6f, 0, 5.1e6f, 1),            // farther than bins reach
        box(2, 1e6f, 3, 1e6f + 1),          // high up
    };
    return list;
}

TEST(LeafGridTest, FatBoundsRefilesAndQueriesMatchTheTreeForEveryKindOfLeaf) {
    // Every shape as a leaf, then moved by a table of steps (still, a little, out of its bounds,
    // back, far, onto a bin edge, shrinking after a fast move), checked after each call.
    const std::vector<b2Vec2> steps = {{0, 0}, {0.05f, 0}, {1.1f, 0},    {-1.1f, 0.2f}, {0, -3},    {40, 0},
                                       {0, 0}, {0, 0},     {-0.125f, 0}, {500, -500},   {1e-7f, 0}, {0, 0}};
    Twin twin;
    const auto& list = shapes();
    for (std::size_t i = 0; i < list.size(); ++i) twin.create(i, list[i]);
    for (const b2AABB& q : list) twin.checkQuery(q);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE("leaf " + std::to_string(i) + " step " + std::to_string(s));
            const b2Vec2 d = steps[s];
            b2AABB moved = list[i];
            for (std::size_t k = 0; k <= s; ++k) {
                moved.lowerBound += steps[k];
                moved.upperBound += steps[k];
            }
            twin.move(i, moved, d);
        }
        for (const b2AABB& q : list) twin.checkQuery(q);
    }
    // Queries no leaf was made for: everything, an inverted box, one of no numbers.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const b2AABB& q : {box(-inf, -inf, inf, inf), box(5, 5, -5, -5), box(nan, 0, nan, 1),
                            box(0, nan, 1, nan), box(-1e30f, -1, 1e30f, 1), box(0.25f, 0.5f, 0.25f, 0.5f)})
        twin.checkQuery(q);
}

TEST(LeafGridTest, AFightsWorthOfShotsIsFoundAsTheTreeFindsIt) {
    // A seeded crowd: shots made, flown (refiled as a mover would be) and removed, characters
    // walking, areas standing; the grid and the tree answer every query and ray the same.
    std::mt19937 rng(25);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    Twin twin;
    struct Mover {
        b2AABB now;
        b2Vec2 v;
        bool live = false;
    };
    std::vector<Mover> movers(600);
    for (int frame = 0; frame < 60; ++frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Mover& m = movers[i];
            const float roll = uni(0, 1);
            if (!m.live) {
                if (roll > 0.15f) continue;
                const float x = uni(-200, 200), y = uni(0, 4);
                const bool shot = i % 4 != 0;
                const float w = shot ? 1.1f : uni(0.05f, 30), h = shot ? 0.12f : uni(0.05f, 3);
                m.now = box(x, y, x + w, y + h);
                m.v = shot ? b2Vec2(uni(-1.2f, 1.2f), uni(-0.1f, 0.1f)) : b2Vec2(uni(-0.05f, 0.05f), 0);
                m.live = true;
                twin.create(i, m.now);
                continue;
            }
            if (roll < 0.04f) {
                twin.destroy(i);
                m.live = false;
                continue;
            }
            m.now.lowerBound += m.v;
            m.now.upperBound += m.v;
            const b2AABB& fat = twin.leaves[i].fat;
            if (!fat.Contains(m.now) || roll < 0.1f) twin.move(i, m.now, 3.0f * m.v);
        }
        for (int q = 0; q < 20; ++q) {
            const float x = uni(-220, 220), y = uni(-1, 5);
            twin.checkQuery(box(x, y, x + uni(0, 20), y + uni(0, 3)));
            twin.checkRay({x, y}, {x + uni(-60, 60), y + uni(-6, 6)});
            twin.checkRay({x, 8}, {x, -2});  // straight down, as a case or an item finds the floor
        }
    }
}

TEST(LeafGridTest, LeavesOfNoNumbersAreFoundByEveryQueryTheyOverlap) {
    // A leaf whose bounds are not numbers (a tree cannot hold one sensibly) sits apart and is
    // tested against every query, as the bounds test decides.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<b2AABB> odd = {box(nan, 0, nan, 1), box(0, nan, 1, nan), box(-inf, 0, inf, 1),
                                     box(inf, 0, inf, 1)};
    LeafGrid grid;
    std::vector<b2AABB> fat(odd.size());
    for (std::size_t i = 0; i < odd.size(); ++i) grid.create(odd[i], tag(i), fat[i]);
    for (const b2AABB& q :
         {box(0, 0, 1, 1), box(-5, -5, 5, 5), box(1e6f, 0, 1e6f, 0), box(nan, nan, nan, nan)}) {
        std::vector<Proxy*> found, expected;
        grid.query(q, [&](Proxy* p) { found.push_back(p); });
        for (std::size_t i = 0; i < odd.size(); ++i)
            if (b2TestOverlap(fat[i], q)) expected.push_back(tag(i));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << show(q);
    }
}

}  // namespace
}  // namespace pustosh::test
