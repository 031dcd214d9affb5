#pragma once
// One drawn shape of a ShapeSprite, as written in data:
//   {"type": "rect",    "offset": [x, y], "size": [w, h], "rotation": deg, "color": c, "alpha": a}
//   {"type": "circle",  "offset": [x, y], "radius": r, ...}
//   {"type": "polygon", "points": [[x, y], ...], ...}           (any simple polygon)
//   {"type": "capsule", "offset": [x, y], "size": [w, h], ...}   (round ends on the long side)
//   {"type": "line",    "points": [[x, y], ...], "thickness": t, ...}
// Units are the object's local units; rotation turns the shape about its offset.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/codec.hpp"
#include "platform/render/geometry.hpp"

namespace pustosh {

enum class ShapeKind { Rect, Circle, Polygon, Capsule, Line };
const char* shapeKindName(ShapeKind k);

struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    glm::vec2 offset{0.0f};
    glm::vec2 size{1.0f, 1.0f};     // rect, capsule
    float radius = 0.5f;            // circle
    std::vector<glm::vec2> points;  // polygon, line (relative to offset)
    float rotation = 0.0f;          // degrees, counter-clockwise
    Color color;
    float alpha = 1.0f;             // multiplies the colour's alpha
    float thickness = 0.05f;        // line
    int segments = 0;               // circle and capsule roundness; 0 picks a default
    bool operator==(const Shape&) const = default;
};

// Reads one shape; throws reflect::DataError naming the key that is wrong.
Shape parseShape(const nlohmann::json& j);
nlohmann::json shapeToJson(const Shape& s);
// Appends the shape's triangles (local units) to a mesh.
void appendShape(const Shape& s, Mesh& mesh);

}  // namespace pustosh

namespace pustosh::reflect {
template <>
struct Codec<Shape> {
    static std::string name() { return "shape"; }
    static json get(const Shape& s) { return shapeToJson(s); }
    static void set(Shape& s, const json& j, RefContext&) { s = parseShape(j); }
};
}  // namespace pustosh::reflect
