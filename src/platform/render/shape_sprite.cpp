/*
 * Turns lists of shapes into triangle meshes and draws them, with lists that compare equal sharing
 * one mesh. A list is hashed and looked up in a program-wide table of weak references, and
 * triangles are built only when no live drawing matches. Sprites hold the result through a shared
 * pointer to const, so a drawing must not change after it is built and is freed with its last
 * holder. The table takes no lock, so lookups must not overlap. Drawing places the shared mesh by
 * the object's own transform, skips it when it is off screen, and adds it either plain or blended
 * towards the flash colour.
 */
#include "platform/render/shape_sprite.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {

// Folds whole 32-bit words into the hash and ignores a remainder of fewer than four bytes, so
// callers must pass data made of four-byte values. The memcpy reads floats as bits without
// breaking aliasing rules.
std::uint64_t mix(std::uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i + 4 <= n; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, b + i, 4);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

// The hash only narrows the search: DrawingCache::get compares the lists in full, so a Shape field
// left out here would cost extra comparisons, not wrong sharing.
std::uint64_t hashOf(const std::vector<Shape>& shapes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Shape& s : shapes) {
        const float f[] = {s.offset.x, s.offset.y, s.size.x, s.size.y, s.radius, s.rotation,
                           s.color.r,  s.color.g,  s.color.b, s.color.a, s.alpha,  s.thickness};
        h = mix(h, f, sizeof f);
        const int k[] = {static_cast<int>(s.kind), s.segments, static_cast<int>(s.points.size())};
        h = mix(h, k, sizeof k);
        if (!s.points.empty()) h = mix(h, s.points.data(), s.points.size() * sizeof(glm::vec2));
    }
    return h;
}

std::shared_ptr<const ShapeSprite::Drawing> build(const std::vector<Shape>& shapes) {
    auto d = std::make_shared<ShapeSprite::Drawing>();
    d->shapes = shapes;
    for (const Shape& s : d->shapes) appendShape(s, d->mesh);
    // The box starts at a real vertex. Starting at zero would stretch a mesh spanning x 5..7 to
    // 0..7. A mesh without vertices gets an empty box at the origin.
    d->boundsMin = d->boundsMax = d->mesh.positions.empty() ? glm::vec2{0.0f} : d->mesh.positions.front();
    for (const glm::vec2& p : d->mesh.positions) {
        d->boundsMin = glm::min(d->boundsMin, p);
        d->boundsMax = glm::max(d->boundsMax, p);
    }
    return d;
}

// Drawings in use, by the hash of their shapes. Entries whose drawing is gone are swept out
// once the table has doubled since the last sweep.
struct DrawingCache {
    // A multimap, because different lists can have the same hash; weak, so the table keeps no
    // drawing alive.
    std::unordered_multimap<std::uint64_t, std::weak_ptr<const ShapeSprite::Drawing>> byHash;
    size_t sweepAt = 256;

    std::shared_ptr<const ShapeSprite::Drawing> get(const std::vector<Shape>& shapes) {
        const std::uint64_t h = hashOf(shapes);
        auto [lo, hi] = byHash.equal_range(h);
        for (auto it = lo; it != hi; ++it)
            if (auto d = it->second.lock(); d && d->shapes == shapes) return d;
        auto d = build(shapes);
        byHash.emplace(h, d);
        if (byHash.size() >= sweepAt) {
            std::erase_if(byHash, [](const auto& e) { return e.second.expired(); });
            // With 200 survivors the next sweep waits for 400 entries; with 50 it waits for 256.
            // Sweep cost thus stays small per insertion.
            sweepAt = std::max<size_t>(256, byHash.size() * 2);
        }
        return d;
    }
};

DrawingCache& cache() {
    static DrawingCache c;
    return c;
}

// Gives shapes() and mesh() something lasting to refer to when a sprite has no drawing.
const ShapeSprite::Drawing& empty() {
    static const ShapeSprite::Drawing d;
    return d;
}

}  // namespace

const std::vector<Shape>& ShapeSprite::shapes() const { return drawing_ ? drawing_->shapes : empty().shapes; }
const Mesh& ShapeSprite::mesh() const { return drawing_ ? drawing_->mesh : empty().mesh; }

std::shared_ptr<const ShapeSprite::Drawing> ShapeSprite::drawingFor(const std::vector<Shape>& shapes) {
    return cache().get(shapes);
}

// An empty list is held as null and never enters the table.
void ShapeSprite::setShapes(const std::vector<Shape>& shapes) { drawing_ = shapes.empty() ? nullptr : drawingFor(shapes); }

void ShapeSprite::draw(DrawBatch& out, const View& view) {
    if (!drawing_ || drawing_->mesh.empty() || tint.a <= 0.0f) return;
    const glm::vec2 boundsMin = drawing_->boundsMin, boundsMax = drawing_->boundsMax;
    const Affine2 m = view.worldToScreen * Affine2::fromMat4(transform().localToWorld());
    // Off-screen sprites cost only their four corners.
    glm::vec2 lo{1e30f}, hi{-1e30f};
    // All four corners are needed, since under rotation or mirroring any of them can become the
    // extreme one.
    for (glm::vec2 c : {boundsMin, boundsMax, glm::vec2{boundsMin.x, boundsMax.y}, glm::vec2{boundsMax.x, boundsMin.y}}) {
        glm::vec2 p = m.apply(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > view.screenSize.x || lo.y > view.screenSize.y) return;
    float k = 0.0f;
    // With `until` at 10 and 0.5 seconds of fade, the blend is full up to 9.5, half at 9.75 and
    // gone at 10. An expired flash is reset to -1, so later draws skip the clock. A fade of zero
    // seconds ends at once instead of dividing by zero.
    if (flashUntil_ > 0.0) {
        const double left = flashUntil_ - scene().time();
        if (left > 0.0 && flashSeconds_ > 0.0f) k = std::min(1.0f, static_cast<float>(left) / flashSeconds_);
        else flashUntil_ = -1.0;
    }
    if (k > 0.0f)
        out.addBlended(drawing_->mesh, m, tint, flashColor_, k);
    else
        out.add(drawing_->mesh, m, tint);
}

void ShapeSprite::flash(double until, float seconds, const Color& color) {
    flashUntil_ = until;
    flashSeconds_ = seconds;
    flashColor_ = color;
}

// The shapes pass as a shared drawing, so copying the property copies a pointer and builds
// nothing.
PUSTOSH_REGISTER {
    reflect::type<ShapeSprite>("ShapeSprite", "engine")
        .copiedFromPrototype()
        .property<ShapeSprite::SharedShapes>(
            "shapes", [](const ShapeSprite& s) { return s.sharedShapes(); },
            [](ShapeSprite& s, const ShapeSprite::SharedShapes& v) { s.setSharedShapes(v); })
        .field("tint", &ShapeSprite::tint)
        .field("sortingLayer", static_cast<int ShapeSprite::*>(&ShapeSprite::sortingLayer))
        .field("order", static_cast<int ShapeSprite::*>(&ShapeSprite::order));
}

}  // namespace pustosh
