#pragma once
// A sky filling the view behind everything: `top` at the top of the screen, blending to
// `bottom` at the world height `horizon`, and `bottom` below it down to the world height
// `floor` (what lies lower is covered by the ground anyway, so it is not filled twice). Like a parallax layer
// it shows only while the camera is in its region (fading at the edges), so each location has its own. The
// day-and-night light darkens it with the rest of the world.
#include "platform/render/renderable.hpp"

namespace pustosh {

class SkyGradient : public Renderable {
  public:
    Color top{0.35f, 0.45f, 0.55f, 1.0f};
    Color bottom{0.75f, 0.75f, 0.7f, 1.0f};
    float horizon = 0.0f;          // world y where `bottom` is reached
    float floor = -1000.0f;        // world y below which nothing is drawn
    glm::vec2 region{0.0f, 0.0f};  // camera x range (empty: everywhere)
    float fade = 10.0f;

    void draw(DrawBatch& out, const View& view) override;
};

}  // namespace pustosh
