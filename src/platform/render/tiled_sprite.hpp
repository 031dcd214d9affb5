#pragma once
// A rectangle covered with a procedural tile (tile_texture.hpp) repeated every `tileSize` world
// units: soil under the grass, concrete slabs, rusty sheets on a platform. Only looks: it has no
// collider and changes nothing in the game.
#include <string>

#include "platform/render/renderable.hpp"

namespace pustosh {

class TiledSprite : public Renderable {
  public:
    glm::vec2 size{1.0f, 1.0f};    // of the rectangle, local units
    glm::vec2 offset{0.0f, 0.0f};  // its centre
    float tileSize = 1.6f;         // units one copy of the tile covers (both ways)
    Color tint;

    const std::string& tile() const { return tile_; }
    int seed() const { return seed_; }
    // Throws reflect::DataError for a kind the painter does not know.
    void setTile(const std::string& kind);
    void setSeed(int seed);
    // The bank's id of the painted tile (0 before a kind is set).
    std::uint32_t texture() const { return texture_; }

    void draw(DrawBatch& out, const View& view) override;

  private:
    std::string tile_;
    int seed_ = 0;
    std::uint32_t texture_ = 0;
};

}  // namespace pustosh
