#pragma once
// Weather that only shows: drifting specks (dust, spores, ash, fog puffs, falling leaves) in a
// box `cell` wide and high above the object, repeated sideways along the world. Every speck's
// place is worked out from its number and the scene's time, so there is nothing to simulate and
// nothing drawn from the game's random generator: the same time shows the same picture.
#include "platform/render/renderable.hpp"

namespace pustosh {

class AmbientMotes : public Renderable {
  public:
    int count = 30;               // specks per cell
    glm::vec2 cell{24.0f, 8.0f};  // repeating box, from the object up and to the right
    glm::vec2 drift{0.3f, 0.0f};  // units per second
    float sway = 0.3f;            // units of side-to-side or up-and-down wobble
    float swayRate = 0.8f;        // radians per second
    float size = 0.06f;           // diameter, world units
    float twinkle = 0.0f;         // 0..1: how much the alpha pulses
    Color color{1.0f, 1.0f, 1.0f, 0.5f};
    glm::vec2 span{0.0f, 0.0f};  // world x range where specks are drawn (empty: everywhere)

    // The place of speck `i` (in the cell's own units, inside [0, cell)) at time `t`.
    glm::vec2 speck(int i, float t) const;

    void draw(DrawBatch& out, const View& view) override;
};

}  // namespace pustosh
