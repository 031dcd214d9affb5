#include "platform/render/shape_sprite.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void ShapeSprite::setShapes(std::vector<Shape> shapes) {
    shapes_ = std::move(shapes);
    mesh_.clear();
    for (const Shape& s : shapes_) appendShape(s, mesh_);
    boundsMin_ = boundsMax_ = mesh_.positions.empty() ? glm::vec2{0.0f} : mesh_.positions.front();
    for (const glm::vec2& p : mesh_.positions) {
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    }
}

void ShapeSprite::draw(DrawBatch& out, const View& view) {
    if (mesh_.empty() || tint.a <= 0.0f) return;
    const Affine2 m = view.worldToScreen * Affine2::fromMat4(transform().localToWorld());
    // Off-screen sprites cost only their four corners.
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (glm::vec2 c : {boundsMin_, boundsMax_, glm::vec2{boundsMin_.x, boundsMax_.y}, glm::vec2{boundsMax_.x, boundsMin_.y}}) {
        glm::vec2 p = m.apply(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > view.screenSize.x || lo.y > view.screenSize.y) return;
    out.add(mesh_, m, tint);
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
