/*
 * Draws the sky as up to two untextured quads in screen space, after turning the world heights
 * `horizon` and `floor` into pixel rows and the camera's place in the region into opacity.
 */
#include "platform/render/sky_gradient.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/type_builder.hpp"
#include "platform/render/parallax_layer.hpp"

namespace pustosh {

void SkyGradient::draw(DrawBatch& out, const View& view) {
    const float weight = regionWeight(viewCenter(view).x, region, fade);
    if (weight <= 0.0f) return;
    const float w = view.screenSize.x, h = view.screenSize.y;
    // Screen y grows downwards, and the clamps keep 0 <= hy <= fy <= h. On a 600-pixel view, a
    // floor at row 900 and a horizon at 400 give fy 600 and hy 400. A horizon above the view gives
    // hy 0, so `bottom` fills everything.
    const float fy = std::clamp(view.worldToScreen.apply({0.0f, floor}).y, 0.0f, h);
    const float hy = std::clamp(view.worldToScreen.apply({0.0f, horizon}).y, 0.0f, fy);
    if (fy <= 0.0f) return;
    const Rgba8 a = toRgba8(top, weight), b = toRgba8(bottom, weight);
    if (out.texture() != 0) out.useTexture(0);
    // Two quads: the blend from the top of the view to the horizon, then `bottom` to the floor.
    const int base = static_cast<int>(out.vertices.size());
    auto v = [&](float x, float y, Rgba8 c) { out.vertices.push_back({x, y, c.r, c.g, c.b, c.a, 0, 0}); };
    // Corners 2 and 3 lie on the horizon and serve both quads, which leaves no gap between them.
    v(0, 0, a), v(w, 0, a), v(w, hy, b), v(0, hy, b), v(0, fy, b), v(w, fy, b);
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (fy > hy)
        out.indices.insert(out.indices.end(), {base + 3, base + 2, base + 5, base + 3, base + 5, base + 4});
}

PUSTOSH_REGISTER {
    reflect::type<SkyGradient>("SkyGradient", "engine")
        .field("top", &SkyGradient::top)
        .field("bottom", &SkyGradient::bottom)
        .field("horizon", &SkyGradient::horizon)
        .field("floor", &SkyGradient::floor)
        .field("region", &SkyGradient::region)
        .field("fade", &SkyGradient::fade)
        .field("sortingLayer", static_cast<int SkyGradient::*>(&SkyGradient::sortingLayer))
        .field("order", static_cast<int SkyGradient::*>(&SkyGradient::order));
}

}  // namespace pustosh
