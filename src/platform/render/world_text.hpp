#pragma once
// Words written in the world: the names on signposts, warnings on fences and doors. Drawn with
// the bundled font at `size` world units high, centred on the object plus `offset`, darkened
// at night like everything else in the world.
#include <string>

#include "platform/render/renderable.hpp"

namespace pustosh {

class WorldText : public Renderable {
  public:
    std::string text;
    float size = 0.4f;  // letter height, world units
    glm::vec2 offset{0.0f, 0.0f};
    Color color;

    void draw(DrawBatch& out, const View& view) override;
};

}  // namespace pustosh
