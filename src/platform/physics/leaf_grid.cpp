#include "platform/physics/leaf_grid.hpp"

#include <algorithm>
#include <cassert>

namespace pustosh::physics_detail {

namespace {

// The margin every leaf keeps around its shape (Box2D's tree keeps the same).
const b2Vec2 kMargin(b2_aabbExtension, b2_aabbExtension);

}  // namespace

std::uint32_t LeafGrid::levelFor(const b2AABB& fat) {
    const float lo = fat.lowerBound.x, hi = fat.upperBound.x;
    if (!(lo >= -kFar && lo <= kFar && hi >= -kFar && hi <= kFar)) return kWide;  // NaN too
    // A bin four times as wide as the leaf: a box is looked for in a few bins of a level, and
    // a bin holds the leaves of a short stretch.
    const float width = hi - lo;
    std::uint32_t level = 0;
    while (level < kLevels && !(width <= 0.25f * kWidth[level])) ++level;
    return level;
}

void LeafGrid::file(std::uint32_t id, const b2AABB& fat, Proxy* proxy) {
    const std::uint32_t level = levelFor(fat);
    auto& buckets = levels_[level];
    if (buckets.empty()) buckets.resize(level == kWide ? 1 : kBuckets);
    const std::uint32_t bucket = bucketOf(fat.lowerBound.x, level);
    if (level != kWide) {
        // A width's rounding is far below a thousandth of it.
        const float width = fat.upperBound.x - fat.lowerBound.x;
        reach_[level] = std::max(reach_[level], width + width * (1.0f / 1024.0f));
    }
    auto& list = buckets[bucket];
    leaves_[id] = Leaf{level, bucket, static_cast<std::uint32_t>(list.size())};
    list.push_back(Entry{fat, proxy, id});
    ++filed_[level];
    used_ |= 1u << level;
}

void LeafGrid::unfile(std::uint32_t id) {
    const Leaf leaf = leaves_[id];
    auto& list = levels_[leaf.level][leaf.bucket];
    if (leaf.at + 1 != list.size()) {
        list[leaf.at] = list.back();
        leaves_[list[leaf.at].leaf].at = leaf.at;
    }
    list.pop_back();
    if (--filed_[leaf.level] == 0) used_ &= ~(1u << leaf.level);
}

std::int32_t LeafGrid::create(const b2AABB& box, Proxy* proxy, b2AABB& fat) {
    fat.lowerBound = box.lowerBound - kMargin;
    fat.upperBound = box.upperBound + kMargin;
    std::uint32_t id;
    if (free_ != UINT32_MAX) {
        id = free_;
        free_ = leaves_[id].at;
    } else {
        id = static_cast<std::uint32_t>(leaves_.size());
        leaves_.emplace_back();
    }
    file(id, fat, proxy);
    ++count_;
    return static_cast<std::int32_t>(id);
}

void LeafGrid::destroy(std::int32_t id) {
    const auto i = static_cast<std::uint32_t>(id);
    unfile(i);
    leaves_[i].at = free_;
    free_ = i;
    --count_;
}

const b2AABB& LeafGrid::fatOf(std::int32_t id) const {
    const Leaf& leaf = leaves_[static_cast<std::uint32_t>(id)];
    return levels_[leaf.level][leaf.bucket][leaf.at].fat;
}

bool LeafGrid::move(std::int32_t id, const b2AABB& box, const b2Vec2& displacement, b2AABB& fat) {
    const auto i = static_cast<std::uint32_t>(id);
    const Leaf leaf = leaves_[i];
    Entry& entry = levels_[leaf.level][leaf.bucket][leaf.at];
    // The new fat bounds: the margin all round, and the displacement ahead where it goes.
    b2AABB next;
    next.lowerBound = box.lowerBound - kMargin;
    next.upperBound = box.upperBound + kMargin;
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        next.lowerBound.x += d.x;
    else
        next.upperBound.x += d.x;
    if (d.y < 0.0f)
        next.lowerBound.y += d.y;
    else
        next.upperBound.y += d.y;
    if (entry.fat.Contains(box)) {
        // Still inside: kept unless the old bounds are much larger than the new ones need.
        b2AABB huge;
        huge.lowerBound = next.lowerBound - 4.0f * kMargin;
        huge.upperBound = next.upperBound + 4.0f * kMargin;
        if (huge.Contains(entry.fat)) return false;
    }
    fat = next;
    Proxy* proxy = entry.proxy;
    const std::uint32_t level = levelFor(next);
    if (level == leaf.level && bucketOf(next.lowerBound.x, level) == leaf.bucket) {
        entry.fat = next;  // the same bucket: refiled in place
        return true;
    }
    unfile(i);
    file(i, next, proxy);
    return true;
}

}  // namespace pustosh::physics_detail
