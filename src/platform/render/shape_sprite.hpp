#pragma once
// Art drawn from shapes described in data (see shape.hpp and docs/rendering.md), with the
// object's full world placement: a parent turned 180 degrees about y, or a negative scale,
// draws it mirrored.
#include <memory>
#include <vector>

#include "platform/render/renderable.hpp"
#include "platform/render/shape.hpp"

namespace pustosh {

class ShapeSprite : public Renderable {
public:
    // Multiplies every shape's colour (a suit's or a faction's hue, a fade-out).
    Color tint;

    const std::vector<Shape>& shapes() const;
    void setShapes(const std::vector<Shape>& shapes);
    // The triangles of all shapes in local units (built once when the shapes change).
    const Mesh& mesh() const;

    void draw(DrawBatch& out, const View& view) override;

    // Draws the sprite blended towards `color` until the scene time `until`, the blend fading
    // over the last `seconds` (a hit's flash). Only the drawing changes: no scene value does.
    void flash(double until, float seconds, const Color& color);

    // Shapes with their triangles and bounds. Sprites with the same shapes (every copy of a
    // projectile, every soldier's boots) share one, built once.
    struct Drawing {
        std::vector<Shape> shapes;
        Mesh mesh;
        glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};  // of the mesh, local units
    };

    // The shapes as data see them (a list of shapes); holding the built drawing, so a template
    // read once hands every copy the same one.
    struct SharedShapes {
        std::shared_ptr<const Drawing> drawing;
    };
    SharedShapes sharedShapes() const { return {drawing_}; }
    void setSharedShapes(const SharedShapes& s) { drawing_ = s.drawing; }
    // The drawing of these shapes: an existing one with the same shapes, or a new one.
    static std::shared_ptr<const Drawing> drawingFor(const std::vector<Shape>& shapes);

private:
    std::shared_ptr<const Drawing> drawing_;
    double flashUntil_ = -1.0;
    float flashSeconds_ = 0.0f;
    Color flashColor_;
};

}  // namespace pustosh

namespace pustosh::reflect {
template <>
struct Codec<ShapeSprite::SharedShapes> {
    static std::string name() { return Codec<std::vector<Shape>>::name(); }
    static json get(const ShapeSprite::SharedShapes& s) {
        return Codec<std::vector<Shape>>::get(s.drawing ? s.drawing->shapes : std::vector<Shape>{});
    }
    static void set(ShapeSprite::SharedShapes& s, const json& j, RefContext& ctx) {
        std::vector<Shape> shapes;
        Codec<std::vector<Shape>>::set(shapes, j, ctx);
        s.drawing = shapes.empty() ? nullptr : ShapeSprite::drawingFor(shapes);
    }
};
}  // namespace pustosh::reflect
