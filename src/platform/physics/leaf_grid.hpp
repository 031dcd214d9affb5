#pragma once
// The trigger broadphase of one layer: every collider's leaf, a box of fat bounds around its
// shape, filed along x in bins. A side-view world is a long strip, so bins along x alone keep a
// bin's leaves near each other; a leaf goes to the finest bin size that is at least four times
// its width (bins of 1/8 unit up to 2^20 units, a size per level), so it overlaps its own bin
// and the next one at most, and a box is looked for in its bins and in the stretch before them
// that the level's widest leaf spans, on every level that has leaves. Bins are kept in a fixed
// number of buckets per level (bin number modulo the count): leaves of other bins met in a
// bucket are told apart by the same bounds test as the rest.
//
// A leaf is half a line of the bucket it is in (its fat bounds and its collider), so that filing a
// shot is a push onto a list and finding what a box meets reads the lists of a few bins. The fat
// bounds are the ones a Box2D dynamic tree gives the same calls, to the bit: the shape's bounds
// grown by b2_aabbExtension, and when a moving leaf is refiled, grown b2_aabbMultiplier times
// its displacement ahead; a leaf is refiled when its shape leaves them or they grew much larger
// than it needs. What a query finds is every leaf whose fat bounds overlap the box (touching
// counts), exactly the set such a tree reports; only the order differs, and nothing that reads a
// query depends on it.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_math.h>

namespace pustosh::physics_detail {

struct Proxy;

namespace grid_bins {
inline constexpr int kFinest = -3;  // the finest bin is 2^kFinest units wide
inline constexpr std::uint32_t kLevels = 24;
constexpr float power(int e) {
    return e < 0 ? 0.5f * power(e + 1) : e > 0 ? 2.0f * power(e - 1) : 1.0f;
}
// A bin's width on each level (sign 1) or its inverse (-1): powers of two, so that x times the
// inverse is exact.
constexpr std::array<float, kLevels> table(int sign) {
    std::array<float, kLevels> t{};
    for (std::uint32_t l = 0; l < kLevels; ++l) t[l] = power(sign * (static_cast<int>(l) + kFinest));
    return t;
}
}  // namespace grid_bins

class LeafGrid {
  public:
    // A new leaf around `box`; `fat` receives its fat bounds. Returns the leaf's id.
    std::int32_t create(const b2AABB& box, Proxy* proxy, b2AABB& fat);
    void destroy(std::int32_t id);
    // The collider of leaf `id` now has bounds `box` after moving by `displacement`: refiles the
    // leaf with new fat bounds (into `fat`) and returns true, or keeps it as it is (false).
    bool move(std::int32_t id, const b2AABB& box, const b2Vec2& displacement, b2AABB& fat);
    const b2AABB& fatOf(std::int32_t id) const;
    int size() const { return count_; }

    // f(Proxy*) for every leaf whose fat bounds overlap `box`.
    template <class F>
    void query(const b2AABB& box, F&& f) const {
        scan(box, [&](const Entry& e) {
            if (b2TestOverlap(e.fat, box)) f(e.proxy);
            return true;
        });
    }
    // A ray cast as Box2D's tree makes it: f(input, Proxy*) for each leaf the segment, up to
    // the fraction the last call returned, may cross; f returns the new fraction (0 stops).
    template <class F>
    void rayCast(const b2RayCastInput& input, F&& f) const;

  private:
    struct Entry {
        b2AABB fat;
        Proxy* proxy;
        std::uint32_t leaf;
    };
    struct Leaf {
        std::uint32_t level = 0;
        std::uint32_t bucket = 0;
        std::uint32_t at = 0;  // in the bucket; a free leaf: the next free id
    };
    static constexpr std::uint32_t kLevels = grid_bins::kLevels;
    static constexpr std::uint32_t kWide = kLevels;  // leaves too wide or too far for a bin
    static constexpr std::uint32_t kBuckets = 1024;  // per level (a power of two)
    static constexpr float kFar = 1.0e7f;            // bins cover x within this

    static constexpr auto kWidth = grid_bins::table(1);
    static constexpr auto kPerUnit = grid_bins::table(-1);
    // The bin of x on a level (x within kFar).
    static std::int64_t binOf(float x, std::uint32_t level) {
        return static_cast<std::int64_t>(std::floor(x * kPerUnit[level]));
    }
    // The bucket of the bin of x (a leaf's lower x) on a level.
    static std::uint32_t bucketOf(float x, std::uint32_t level) {
        if (level == kWide) return 0;
        return static_cast<std::uint32_t>(static_cast<std::size_t>(binOf(x, level)) & (kBuckets - 1));
    }
    static std::uint32_t levelFor(const b2AABB& fat);
    void file(std::uint32_t id, const b2AABB& fat, Proxy* proxy);
    void unfile(std::uint32_t id);

    // visit(entry) for every leaf that may overlap `box` (each once); visit returns false to stop.
    template <class V>
    void scan(const b2AABB& box, V&& visit) const;

    std::array<std::vector<std::vector<Entry>>, kLevels + 1> levels_;
    std::array<int, kLevels + 1> filed_{};  // leaves per level
    // Per level: more than any leaf's width there (the width as worked out, a little more for
    // its rounding), kept from the widest leaf ever filed there.
    std::array<float, kLevels + 1> reach_{};
    std::uint32_t used_ = 0;  // levels with leaves, one bit each
    std::vector<Leaf> leaves_;
    std::uint32_t free_ = UINT32_MAX;
    int count_ = 0;
};

template <class V>
void LeafGrid::scan(const b2AABB& box, V&& visit) const {
    const bool near = box.lowerBound.x >= -kFar && box.upperBound.x <= kFar;  // false for NaN
    for (std::uint32_t bits = used_; bits; bits &= bits - 1) {
        const auto level = static_cast<std::uint32_t>(std::countr_zero(bits));
        const auto& buckets = levels_[level];
        std::int64_t first = 0, last = -1;
        if (level != kWide && near) {
            // A leaf that reaches the box starts in its bins or less than the widest leaf here
            // before them.
            first = binOf(box.lowerBound.x - reach_[level], level);
            last = binOf(box.upperBound.x, level);
        }
        if (level == kWide || !near || last - first + 1 >= static_cast<std::int64_t>(buckets.size())) {
            for (const auto& bucket : buckets)
                for (const Entry& e : bucket)
                    if (!visit(e)) return;
            continue;
        }
        for (std::int64_t b = first; b <= last; ++b)
            for (const Entry& e : buckets[static_cast<std::size_t>(b) & (kBuckets - 1)])
                if (!visit(e)) return;
    }
}

template <class F>
void LeafGrid::rayCast(const b2RayCastInput& input, F&& f) const {
    const b2Vec2 p1 = input.p1;
    const b2Vec2 p2 = input.p2;
    b2Vec2 r = p2 - p1;
    r.Normalize();
    // v is perpendicular to the segment: a box whose centre lies farther from the line than its
    // extents reach along v is not crossed.
    const b2Vec2 v = b2Cross(1.0f, r);
    const b2Vec2 absV = b2Abs(v);
    float maxFraction = input.maxFraction;
    b2AABB segment;
    auto fit = [&] {
        const b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segment.lowerBound = b2Min(p1, t);
        segment.upperBound = b2Max(p1, t);
    };
    fit();
    const b2AABB reach = segment;  // the bins to look in: those of the whole first segment
    scan(reach, [&](const Entry& e) {
        if (!b2TestOverlap(e.fat, segment)) return true;
        const b2Vec2 c = e.fat.GetCenter();
        const b2Vec2 h = e.fat.GetExtents();
        if (b2Abs(b2Dot(v, p1 - c)) - b2Dot(absV, h) > 0.0f) return true;
        b2RayCastInput sub;
        sub.p1 = input.p1;
        sub.p2 = input.p2;
        sub.maxFraction = maxFraction;
        const float value = f(sub, e.proxy);
        if (value == 0.0f) return false;
        if (value > 0.0f) {
            maxFraction = value;
            fit();
        }
        return true;
    });
}

}  // namespace pustosh::physics_detail
