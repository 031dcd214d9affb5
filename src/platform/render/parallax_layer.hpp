#pragma once
// Scenery behind the world: layers that move slower than the world as the camera passes
// (sky 0, far hills 0.2, near ruins 0.6 …), optionally repeated sideways, drifting, and shown
// only while the camera is in their region (a location), fading in and out at its edges so
// neighbouring locations cross-fade. Nothing here touches the game: no physics, no random
// generator, no state of its own besides what data gives it.
#include <utility>

#include "platform/render/renderable.hpp"
#include "platform/render/shape_sprite.hpp"

namespace pustosh {

// Where a layer anchored at `anchor` is drawn with the camera at `camera`: factor 1 keeps it in
// the world, 0 carries it with the camera, and at the anchor itself it stands where it was put.
glm::vec2 parallaxOrigin(glm::vec2 anchor, glm::vec2 camera, glm::vec2 factor);
// How much of a region [region.x, region.y] shows with the camera at x: 1 inside, 0 outside,
// a linear ramp `fade` units wide centred on each edge (so two regions meeting at an edge sum
// to 1 there). An empty region (x >= y) shows everywhere.
float regionWeight(float x, glm::vec2 region, float fade);
// The copies [first, last] of a layer repeating every `period` from `origin` (its shapes
// spanning [lo, hi] about each copy's origin) that reach the span [left, right].
std::pair<int, int> repeatRange(float origin, float lo, float hi, float period, float left, float right);
// The camera's centre and half size in world units, read back from a view.
glm::vec2 viewCenter(const View& view);
glm::vec2 viewHalfSize(const View& view);

class ParallaxLayer : public Renderable {
  public:
    ShapeSprite::SharedShapes shapes;
    glm::vec2 factor{0.5f, 0.5f};  // 1: moves with the world, 0: with the camera
    float repeat = 0.0f;           // > 0: a copy every this many units sideways
    glm::vec2 region{0.0f, 0.0f};  // camera x range where it shows (empty: everywhere)
    float fade = 10.0f;            // units over which it fades at the region's edges
    float scroll = 0.0f;           // units per second of drift (clouds, fog)
    Color tint;

    void draw(DrawBatch& out, const View& view) override;
};

}  // namespace pustosh
