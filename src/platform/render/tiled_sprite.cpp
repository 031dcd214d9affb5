/*
 * Covers a rectangle in an object's local space with copies of one tile. The setters keep the
 * texture id in step with the kind and seed; draw() then maps the rectangle to the screen, drops
 * what is out of view and sends one textured quad per copy. The registration at the end routes
 * "tile" and "seed" through the setters, so data may give them in either order and end with the
 * same texture.
 */
#include "platform/render/tiled_sprite.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/texture_bank.hpp"
#include "platform/render/tile_texture.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

// An unknown kind throws before anything is changed, so the sprite keeps its former tile. An empty
// kind is accepted and sets the id to 0, which makes draw() return at once.
void TiledSprite::setTile(const std::string& kind) {
    if (!kind.empty() && !tiles::has(kind))
        throw reflect::DataError("unknown tile '" + kind + "' (known: " + tiles::kindList() + ")");
    tile_ = kind;
    texture_ = kind.empty() ? 0 : TextureBank::get().tile(kind, static_cast<std::uint32_t>(seed_));
}

// With no kind chosen the seed is only stored; setTile() uses it later.
void TiledSprite::setSeed(int seed) {
    seed_ = seed;
    if (!tile_.empty()) texture_ = TextureBank::get().tile(tile_, static_cast<std::uint32_t>(seed_));
}

void TiledSprite::draw(DrawBatch& out, const View& view) {
    if (texture_ == 0 || tint.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f || tileSize <= 0.0f) return;
    const Affine2 m = view.worldToScreen * Affine2::fromMat4(transform().localToWorld());
    const glm::vec2 lo = offset - size * 0.5f, hi = offset + size * 0.5f;
    // Off screen: nothing but the four corners.
    glm::vec2 a{1e30f}, b{-1e30f};
    // All four corners are needed because a rotated rectangle's extremes can lie on any of them.
    // The box starts inside out, so the first corner replaces both limits.
    for (glm::vec2 c : {lo, hi, glm::vec2{lo.x, hi.y}, glm::vec2{hi.x, lo.y}}) {
        const glm::vec2 p = m.apply(c);
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    if (b.x < 0.0f || b.y < 0.0f || a.x > view.screenSize.x || a.y > view.screenSize.y) return;
    // Only the columns on screen (for an unrotated sprite; a rotated one draws them all).
    float x0 = lo.x, x1 = hi.x;
    // Solves screen x = cx.x * local x + t.x for both screen edges. With cx.x 100, t.x -400, a 640
    // pixel screen and a rectangle from 0 to 16, x runs from 4 to 10.4; at tileSize 1.6 that is
    // columns 2 to 6. A mirrored sprite fails the test and draws every column.
    if (m.cx.y == 0.0f && m.cx.x > 0.0f) {
        x0 = std::max(lo.x, (0.0f - m.t.x) / m.cx.x);
        x1 = std::min(hi.x, (view.screenSize.x - m.t.x) / m.cx.x);
    }
    out.useTexture(texture_);
    const Rgba8 c = toRgba8(tint);
    // Tiles are laid from the rectangle's top-left corner, so a strip's top edge is the tile's.
    const int i0 = static_cast<int>(std::floor((x0 - lo.x) / tileSize));
    const int i1 = static_cast<int>(std::ceil((x1 - lo.x) / tileSize));
    // The small allowance stops a quotient rounded just above a whole number from adding a sliver
    // row. A height of 4 at tileSize 1.6 gives 2.5, so 3 rows, the last cut to half with vb 0.5.
    const int rows = static_cast<int>(std::ceil(size.y / tileSize - 1e-4f));
    for (int j = 0; j < rows; ++j) {
        const float ty = hi.y - static_cast<float>(j) * tileSize;
        const float by = std::max(lo.y, ty - tileSize);
        const float vb = std::min(1.0f, (ty - by) / tileSize);  // the texture refuses coordinates past 1
        for (int i = std::max(0, i0); i < i1; ++i) {
            const float lx = lo.x + static_cast<float>(i) * tileSize;
            const float rx = std::min(hi.x, lx + tileSize);
            // Rounding up can yield a column that begins at or beyond the right edge; it has no
            // width to draw.
            if (rx <= lx) continue;
            const float ur = std::min(1.0f, (rx - lx) / tileSize);
            const glm::vec2 corners[4] = {m.apply({lx, ty}), m.apply({rx, ty}), m.apply({rx, by}),
                                          m.apply({lx, by})};
            const glm::vec2 uv[4] = {{0.0f, 0.0f}, {ur, 0.0f}, {ur, vb}, {0.0f, vb}};
            out.addTexturedQuad(corners, uv, c);
        }
    }
}

PUSTOSH_REGISTER {
    reflect::type<TiledSprite>("TiledSprite", "engine")
        .property<std::string>(
            "tile", [](const TiledSprite& s) { return s.tile(); },
            [](TiledSprite& s, const std::string& v) { s.setTile(v); })
        .property<int>(
            "seed", [](const TiledSprite& s) { return s.seed(); },
            [](TiledSprite& s, const int& v) { s.setSeed(v); })
        .field("size", &TiledSprite::size)
        .field("offset", &TiledSprite::offset)
        .property<float>(
            "tileSize", [](const TiledSprite& s) { return s.tileSize; },
            [](TiledSprite& s, const float& v) {
                // Written as a negated test so that NaN is refused too.
                if (!(v > 0.0f)) throw reflect::DataError("must be greater than 0, got " + std::to_string(v));
                s.tileSize = v;
            })
        .field("tint", &TiledSprite::tint)
        .field("sortingLayer", static_cast<int TiledSprite::*>(&TiledSprite::sortingLayer))
        .field("order", static_cast<int TiledSprite::*>(&TiledSprite::order));
}

}  // namespace pustosh
