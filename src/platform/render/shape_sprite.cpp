#include "platform/render/shape_sprite.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void ShapeSprite::setShapes(std::vector<Shape> shapes) {
    shapes_ = std::move(shapes);
    mesh_.clear();
    for (const Shape& s : shapes_) appendShape(s, mesh_);
}

void ShapeSprite::draw(DrawBatch& out, const View& view) {
    if (mesh_.empty() || tint.a <= 0.0f) return;
    out.add(mesh_, view.worldToScreen * Affine2::fromMat4(transform().localToWorld()), tint);
}

PUSTOSH_REGISTER {
    reflect::type<ShapeSprite>("ShapeSprite", "engine")
        .property<std::vector<Shape>>(
            "shapes", [](const ShapeSprite& s) { return s.shapes(); },
            [](ShapeSprite& s, const std::vector<Shape>& v) { s.setShapes(v); })
        .field("tint", &ShapeSprite::tint)
        .field("sortingLayer", static_cast<int ShapeSprite::*>(&ShapeSprite::sortingLayer))
        .field("order", static_cast<int ShapeSprite::*>(&ShapeSprite::order));
}

}  // namespace pustosh
