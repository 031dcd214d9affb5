/*
 * Draws a layer's shared shapes at a place derived afresh from the camera and the scene's time.
 * draw reads the camera back from the view, fades by region, finds the layer's origin, then adds
 * each copy that reaches the screen. The free functions hold the arithmetic and keep no state.
 */
#include "platform/render/parallax_layer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

glm::vec2 parallaxOrigin(glm::vec2 anchor, glm::vec2 camera, glm::vec2 factor) {
    // With anchor 10, camera 30 and factor 0.2 the layer stands at 10 + 20 * 0.8 = 26.
    return anchor + (camera - anchor) * (glm::vec2{1.0f} - factor);
}

float regionWeight(float x, glm::vec2 region, float fade) {
    if (region.x >= region.y) return 1.0f;
    // A hard cut with both edges included, which also avoids dividing by zero below.
    if (fade <= 0.0f) return x >= region.x && x <= region.y ? 1.0f : 0.0f;
    const float in = std::clamp((x - (region.x - fade * 0.5f)) / fade, 0.0f, 1.0f);
    const float out = std::clamp(((region.y + fade * 0.5f) - x) / fade, 0.0f, 1.0f);
    // For region [0, 100] and fade 10, x = -5 gives 0, x = 0 gives 0.5 and x = 5 gives 1. A region
    // narrower than the fade never reaches 1.
    return std::min(in, out);
}

std::pair<int, int> repeatRange(float origin, float lo, float hi, float period, float left, float right) {
    if (period <= 0.0f) return {0, 0};
    // Copy k spans [origin + k*period + lo, origin + k*period + hi].
    const int first = static_cast<int>(std::ceil((left - origin - hi) / period));
    // With origin 0, period 10, shapes over [-2, 2] and a view of [-15, 15], the copies are -1 to
    // 1. A view of [3, 7] falls in a gap and gives first 1, last 0, so the caller's loop draws
    // nothing.
    const int last = static_cast<int>(std::floor((right - origin - lo) / period));
    return {first, last};
}

glm::vec2 viewCenter(const View& v) {
    const float k = v.pixelsPerUnit > 0 ? v.pixelsPerUnit : 1.0f;
    // Undoes a view that only scales and shifts, with screen y pointing down; a rotated view would
    // need a real inverse.
    return {(v.screenSize.x * 0.5f - v.worldToScreen.t.x) / k,
            (v.worldToScreen.t.y - v.screenSize.y * 0.5f) / k};
}

glm::vec2 viewHalfSize(const View& v) {
    const float k = v.pixelsPerUnit > 0 ? v.pixelsPerUnit : 1.0f;
    return v.screenSize * 0.5f / k;
}

void ParallaxLayer::draw(DrawBatch& out, const View& view) {
    const ShapeSprite::Drawing* d = shapes.drawing.get();
    if (!d || d->mesh.empty()) return;
    const glm::vec2 cam = viewCenter(view), half = viewHalfSize(view);
    const float weight = regionWeight(cam.x, region, fade);
    if (weight <= 0.0f || tint.a <= 0.0f) return;
    Color t = tint;
    t.a *= weight;
    const glm::vec3 p = transform().position();
    glm::vec2 origin = parallaxOrigin({p.x, p.y}, cam, factor);
    origin.x += scroll * static_cast<float>(scene().time());
    // Moves the origin by whole periods, so the set of copies stays the same.
    if (repeat > 0.0f) origin.x = cam.x + std::fmod(origin.x - cam.x, repeat);  // keep the numbers small
    if (origin.y + d->boundsMax.y < cam.y - half.y || origin.y + d->boundsMin.y > cam.y + half.y) return;
    int first = 0, last = 0;
    if (repeat > 0.0f) {
        std::tie(first, last) =
            repeatRange(origin.x, d->boundsMin.x, d->boundsMax.x, repeat, cam.x - half.x, cam.x + half.x);
    } else if (origin.x + d->boundsMax.x < cam.x - half.x || origin.x + d->boundsMin.x > cam.x + half.x) {
        return;
    }
    // Without repeat both ends are 0, which draws the single copy at the origin.
    for (int k = first; k <= last; ++k) {
        Affine2 place;
        place.t = {origin.x + static_cast<float>(k) * repeat, origin.y};
        out.add(d->mesh, view.worldToScreen * place, t);
    }
}

PUSTOSH_REGISTER {
    reflect::type<ParallaxLayer>("ParallaxLayer", "engine")
        .field("shapes", &ParallaxLayer::shapes)
        .field("factor", &ParallaxLayer::factor)
        .field("repeat", &ParallaxLayer::repeat)
        .field("region", &ParallaxLayer::region)
        .field("fade", &ParallaxLayer::fade)
        .field("scroll", &ParallaxLayer::scroll)
        .field("tint", &ParallaxLayer::tint)
        .field("sortingLayer", static_cast<int ParallaxLayer::*>(&ParallaxLayer::sortingLayer))
        .field("order", static_cast<int ParallaxLayer::*>(&ParallaxLayer::order));
}

}  // namespace pustosh
