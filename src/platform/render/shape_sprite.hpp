#pragma once
// Art drawn from shapes described in data (see shape.hpp and docs/rendering.md), with the
// object's full world placement: a parent turned 180 degrees about y, or a negative scale,
// draws it mirrored.
#include <vector>

#include "platform/render/renderable.hpp"
#include "platform/render/shape.hpp"

namespace pustosh {

class ShapeSprite : public Renderable {
public:
    // Multiplies every shape's colour (a suit's or a faction's hue, a fade-out).
    Color tint;

    const std::vector<Shape>& shapes() const { return shapes_; }
    void setShapes(std::vector<Shape> shapes);
    // The triangles of all shapes in local units (built once when the shapes change).
    const Mesh& mesh() const { return mesh_; }

    void draw(DrawBatch& out, const View& view) override;

private:
    std::vector<Shape> shapes_;
    Mesh mesh_;
    glm::vec2 boundsMin_{0.0f}, boundsMax_{0.0f};  // of the mesh, local units
};

}  // namespace pustosh
