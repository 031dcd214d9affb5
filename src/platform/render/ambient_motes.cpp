/*
 * Draws drifting specks as small convex polygons, keeping no speck state between frames. The draw
 * call rejects a box outside the view, finds which sideways repeats of the cell are in sight, and
 * places the same specks in each repeat, shifted by whole cells. Registration exposes the settings
 * to data, with count and cell going through setters that check them.
 */
#include "platform/render/ambient_motes.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/parallax_layer.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
// Mixes a speck's number with a salt into a repeatable value in [0, 1). Only the top 24 bits are
// kept, which a float holds exactly, so rounding cannot reach 1. Each trait uses its own salt;
// sharing one would tie two traits together.
float hash01(std::uint32_t i, std::uint32_t salt) {
    std::uint32_t h = i * 0x9e3779b1u ^ salt * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}
// fmod keeps the sign of v, so a negative remainder is moved up one period: -1 with period 24
// gives 23.
float wrap(float v, float period) {
    const float m = std::fmod(v, period);
    return m < 0.0f ? m + period : m;
}
}  // namespace

glm::vec2 AmbientMotes::speck(int i, float t) const {
    const auto n = static_cast<std::uint32_t>(i);
    const float phase = hash01(n, 3) * 6.2831853f;
    const float speed = 0.6f + 0.8f * hash01(n, 4);
    const float w = std::sin(t * swayRate + phase) * sway;
    // The wobble runs on x when there is vertical drift, otherwise on y.
    const float x = hash01(n, 1) * cell.x + drift.x * speed * t + (drift.y != 0.0f ? w : 0.0f);
    const float y = hash01(n, 2) * cell.y + drift.y * speed * t + (drift.y == 0.0f ? w : 0.0f);
    return {wrap(x, cell.x), wrap(y, cell.y)};
}

void AmbientMotes::draw(DrawBatch& out, const View& view) {
    if (count <= 0 || cell.x <= 0.0f || cell.y <= 0.0f || color.a <= 0.0f) return;
    const glm::vec2 cam = viewCenter(view), half = viewHalfSize(view);
    const glm::vec3 o = transform().position();
    if (o.y > cam.y + half.y || o.y + cell.y < cam.y - half.y) return;
    float left = cam.x - half.x, right = cam.x + half.x;
    // Equal or reversed ends mean no limit, so the default (0, 0) draws everywhere.
    if (span.x < span.y) {
        left = std::max(left, span.x);
        right = std::min(right, span.y);
        if (left >= right) return;
    }
    const float t = static_cast<float>(scene().time());
    // floor, not truncation, matters left of the object: an offset of -30 with a 24-wide cell is
    // -1.25, which must start at cell -2.
    const int first = static_cast<int>(std::floor((left - o.x) / cell.x));
    const int last = static_cast<int>(std::floor((right - o.x) / cell.x));
    // The radius is in pixels and never below 0.75, so distant specks stay visible.
    const float r = std::max(0.75f, size * 0.5f * view.pixelsPerUnit);
    const int segments = r < 3.0f ? 4 : 8;
    thread_local std::vector<glm::vec2> ring;
    for (int k = first; k <= last; ++k) {
        for (int i = 0; i < count; ++i) {
            const glm::vec2 s = speck(i, t);
            const float wx = o.x + static_cast<float>(k) * cell.x + s.x;
            if (wx < left || wx > right) continue;
            float a = 1.0f;
            // Alpha swings between 1 and 1 - twinkle; 0.4 gives 0.6 to 1.
            if (twinkle > 0.0f)
                a = 1.0f - twinkle * 0.5f *
                               (1.0f + std::sin(t * 2.3f + hash01(static_cast<std::uint32_t>(i), 5) * 6.28f));
            const glm::vec2 p = view.worldToScreen.apply({wx, o.y + s.y});
            ellipsePoints(p, r, r, segments, ring);
            out.addConvex(ring, toRgba8(color, a));
        }
    }
}

PUSTOSH_REGISTER {
    reflect::type<AmbientMotes>("AmbientMotes", "engine")
        .property<int>(
            "count", [](const AmbientMotes& m) { return m.count; },
            [](AmbientMotes& m, const int& v) {
                if (v < 0 || v > 500)
                    throw reflect::DataError("must be from 0 to 500, got " + std::to_string(v));
                m.count = v;
            })
        .property<glm::vec2>(
            "cell", [](const AmbientMotes& m) { return m.cell; },
            [](AmbientMotes& m, const glm::vec2& v) {
                // The cell's sides are divisors in the wrapping and in the repeat search, so zero
                // is refused.
                if (v.x <= 0.0f || v.y <= 0.0f)
                    throw reflect::DataError("must be [w, h] with both sides greater than 0");
                m.cell = v;
            })
        .field("drift", &AmbientMotes::drift)
        .field("sway", &AmbientMotes::sway)
        .field("swayRate", &AmbientMotes::swayRate)
        .field("size", &AmbientMotes::size)
        .field("twinkle", &AmbientMotes::twinkle)
        .field("color", &AmbientMotes::color)
        .field("span", &AmbientMotes::span)
        .field("sortingLayer", static_cast<int AmbientMotes::*>(&AmbientMotes::sortingLayer))
        .field("order", static_cast<int AmbientMotes::*>(&AmbientMotes::order));
}

}  // namespace pustosh
