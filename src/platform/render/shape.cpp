/*
 * Converts shapes between JSON and Shape, and turns a Shape into triangles. Parsing is strict: it
 * checks the type, the key names and the value ranges, and throws a DataError at the first
 * problem, so a caller gets either a complete shape or none. Writing uses the key names that
 * parsing accepts for each kind. The mesh step builds an outline around the shape's own origin,
 * then rotates and moves it into place; it does not repeat the parser's checks.
 */
#include "platform/render/shape.hpp"

#include "platform/reflect/json_read.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pustosh {

namespace {
using reflect::DataError;
using json = nlohmann::json;

// One row serves the name lookup in both directions and the unknown-key check. A new kind needs a
// row here and a case in the switches of parseShape, shapeToJson and appendShape.
struct KindRow {
    ShapeKind kind;
    const char* name;
    std::vector<std::string> keys;  // keys allowed besides the common ones
};
const std::array<KindRow, 5>& kinds() {
    static const std::array<KindRow, 5> rows{{
        {ShapeKind::Rect, "rect", {"size"}},
        {ShapeKind::Circle, "circle", {"radius", "segments"}},
        {ShapeKind::Polygon, "polygon", {"points"}},
        {ShapeKind::Capsule, "capsule", {"size", "segments"}},
        {ShapeKind::Line, "line", {"points", "thickness"}},
    }};
    // The rows are static, so parseShape can hold a pointer to one while it works.
    return rows;
}
const char* kCommonKeys[] = {"type", "offset", "rotation", "color", "alpha"};

// A shape's sizes, offsets and points stay within this many units either way.
constexpr double kMaxExtent = 1.0e5;
// A polygon or line has at most this many points (its crossing check looks at every pair).
constexpr size_t kMaxPoints = 512;

float number(const json& j, const char* key, double limit = kMaxExtent) {
    if (!j.is_number())
        throw DataError(std::string("'") + key + "' must be a number, got " + reflect::excerpt(j));
    // The range is checked as a double, before narrowing, so 1e300 is refused instead of
    // overflowing a float.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit)
        throw DataError(std::string("'") + key + "' must be a number from -" + reflect::numberText(limit) +
                        " to " + reflect::numberText(limit) + ", got " + reflect::excerpt(j));
    return static_cast<float>(d);
}
glm::vec2 vec2(const json& j, const char* key) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw DataError(std::string("'") + key + "' must be [x, y], got " + reflect::excerpt(j));
    return {number(j[0], key), number(j[1], key)};
}
float positive(const json& j, const char* key) {
    float v = number(j, key);
    // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0, is refused
    // too.
    if (!(v > 0.0f))
        throw DataError(std::string("'") + key + "' must be greater than 0, got " + reflect::excerpt(j));
    return v;
}

int defaultSegments(float radius) {
    // Bigger circles get more segments, within limits: radius 0.5 gives 12, raised to 16; radius 1
    // gives 24; radius 2 and above stay at 48.
    return std::clamp(static_cast<int>(radius * 24.0f), 16, 48);
}
}  // namespace

const char* shapeKindName(ShapeKind k) {
    for (auto& r : kinds())
        if (r.kind == k) return r.name;
    return "?";
}

Shape parseShape(const json& j) {
    if (!j.is_object())
        throw DataError("a shape must be an object like {\"type\": \"rect\", ...}, got " +
                        reflect::excerpt(j));
    if (!j.contains("type") || !j["type"].is_string())
        throw DataError("shape needs \"type\": one of rect, circle, polygon, capsule, line");
    const std::string type = j["type"].get<std::string>();
    const KindRow* row = nullptr;
    for (auto& r : kinds())
        if (type == r.name) row = &r;
    if (!row)
        throw DataError("unknown shape type " + reflect::quote(type) +
                        " (use rect, circle, polygon, capsule or line)");
    // A misspelt or misplaced key, such as "radius" in a rect, is an error here instead of being
    // silently ignored.
    for (auto& [key, value] : j.items()) {
        (void)value;
        bool known =
            std::find(std::begin(kCommonKeys), std::end(kCommonKeys), key) != std::end(kCommonKeys) ||
            std::find(row->keys.begin(), row->keys.end(), key) != row->keys.end();
        if (!known) throw DataError("unknown key " + reflect::quote(key) + " in a " + type + " shape");
    }
    Shape s;
    s.kind = row->kind;
    if (j.contains("offset")) s.offset = vec2(j["offset"], "offset");
    if (j.contains("rotation")) s.rotation = number(j["rotation"], "rotation", 1.0e6);
    if (j.contains("color")) s.color = reflect::parseColor(j["color"]);
    if (j.contains("alpha")) {
        s.alpha = number(j["alpha"], "alpha");
        // number() only enforces the general extent limit, so alpha needs its own narrower range.
        if (s.alpha < 0.0f || s.alpha > 1.0f)
            throw DataError("'alpha' must lie in 0..1, got " + reflect::excerpt(j["alpha"]));
    }
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::Capsule:
            if (!j.contains("size")) throw DataError(type + " shape needs \"size\": [w, h]");
            s.size = vec2(j["size"], "size");
            if (!(s.size.x > 0) || !(s.size.y > 0))
                throw DataError("'size' must be positive, got " + reflect::excerpt(j["size"]));
            break;
        case ShapeKind::Circle:
            if (!j.contains("radius")) throw DataError("circle shape needs \"radius\"");
            s.radius = positive(j["radius"], "radius");
            break;
        case ShapeKind::Polygon:
        case ShapeKind::Line: {
            if (!j.contains("points") || !j["points"].is_array())
                throw DataError(type + " shape needs \"points\": [[x, y], ...]");
            // The count is checked before any point is converted or compared: at 512 points the
            // crossing check already has about 131,000 pairs to look at.
            if (j["points"].size() > kMaxPoints)
                throw DataError(type + " shape has " + std::to_string(j["points"].size()) +
                                " points; at most " + std::to_string(kMaxPoints));
            for (auto& p : j["points"]) s.points.push_back(vec2(p, "points"));
            size_t need = s.kind == ShapeKind::Polygon ? 3 : 2;
            if (s.points.size() < need)
                throw DataError(type + " shape needs at least " + std::to_string(need) + " points, got " +
                                std::to_string(s.points.size()));
            if (s.kind == ShapeKind::Polygon) {
                // A throwaway mesh runs the same triangulation that appendShape uses later. A bad
                // outline is therefore reported while its JSON is at hand for the message, as
                // appendShape ignores the result. The colour does not matter here.
                Mesh probe;
                if (!probe.addPolygon(s.points, {}))
                    throw DataError("polygon points " + reflect::excerpt(j["points"]) +
                                    " enclose no area or cross themselves");
            }
            // Polygons share this branch but never get here with a thickness, because the key
            // check has refused it.
            if (j.contains("thickness")) s.thickness = positive(j["thickness"], "thickness");
            break;
        }
    }
    if (j.contains("segments")) {
        const json& g = j["segments"];
        const bool whole = g.is_number_integer() || g.is_number_unsigned();
        // Signed and unsigned values are read in their own type, so neither -1 nor a huge unsigned
        // number can wrap into the range. A number written as 8.0 is refused, as it is not stored
        // as an integer.
        if (!whole ||
            (g.is_number_unsigned() && (g.get<std::uint64_t>() < 3 || g.get<std::uint64_t>() > 256)) ||
            (!g.is_number_unsigned() && (g.get<std::int64_t>() < 3 || g.get<std::int64_t>() > 256)))
            throw DataError("'segments' must be a whole number from 3 to 256, got " + reflect::excerpt(g));
        s.segments = g.get<int>();
    }
    return s;
}

json shapeToJson(const Shape& s) {
    json j{{"type", shapeKindName(s.kind)},
           {"offset", {s.offset.x, s.offset.y}},
           {"rotation", s.rotation},
           {"color", {s.color.r, s.color.g, s.color.b, s.color.a}},
           {"alpha", s.alpha}};
    auto pts = [&] {
        json a = json::array();
        for (auto& p : s.points) a.push_back({p.x, p.y});
        return a;
    };
    switch (s.kind) {
        case ShapeKind::Rect:
            j["size"] = {s.size.x, s.size.y};
            break;
        case ShapeKind::Capsule:
            j["size"] = {s.size.x, s.size.y};
            break;
        case ShapeKind::Circle:
            j["radius"] = s.radius;
            break;
        case ShapeKind::Polygon:
            j["points"] = pts();
            break;
        case ShapeKind::Line:
            j["points"] = pts();
            j["thickness"] = s.thickness;
            break;
    }
    // Zero means the count is chosen from the radius. It is left out because parseShape accepts
    // only 3 to 256, and the other kinds do not allow the key.
    if (s.segments > 0 && (s.kind == ShapeKind::Circle || s.kind == ShapeKind::Capsule))
        j["segments"] = s.segments;
    return j;
}

void appendShape(const Shape& s, Mesh& mesh) {
    const Affine2 place = Affine2::trs(s.offset, s.rotation);
    const Rgba8 color = toRgba8(s.color, s.alpha);
    std::vector<glm::vec2> pts;
    // Changes the list itself as well as returning it, so a second call on the same points would
    // rotate and move them twice.
    auto placed = [&](std::vector<glm::vec2>& v) {
        for (auto& p : v) p = place.apply(p);
        return v;
    };
    switch (s.kind) {
        case ShapeKind::Rect: {
            glm::vec2 h = s.size * 0.5f;
            pts = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            mesh.addConvex(placed(pts), color);
            break;
        }
        case ShapeKind::Circle:
            ellipsePoints({0, 0}, s.radius, s.radius, s.segments > 0 ? s.segments : defaultSegments(s.radius),
                          pts);
            mesh.addConvex(placed(pts), color);
            break;
        case ShapeKind::Capsule: {
            // Two half circles joined along the long side.
            const bool horizontal = s.size.x > s.size.y;
            // For size 4 by 2, r is 1 and half is 1: the arcs are centred at x = -1 and 1 and the
            // capsule ends at x = -2 and 2. With equal sides half is 0 and the arcs form a circle.
            const float r = std::min(s.size.x, s.size.y) * 0.5f;
            const float half = std::max(s.size.x, s.size.y) * 0.5f - r;
            // Each arc gets half the segments but at least 2, so even a setting of 3 keeps a
            // vertex at the tip of each end.
            const int seg = std::max(2, (s.segments > 0 ? s.segments : defaultSegments(r)) / 2);
            const float pi = 3.14159265359f;
            auto arc = [&](glm::vec2 c, float from) {
                for (int i = 0; i <= seg; ++i) {
                    float a = from + pi * static_cast<float>(i) / static_cast<float>(seg);
                    pts.push_back(c + glm::vec2{std::cos(a), std::sin(a)} * r);
                }
            };
            // Both arcs run counterclockwise and the second starts on the side where the first
            // ended, so joining the points in order gives the straight sides and a convex outline.
            if (horizontal) {
                arc({half, 0}, -pi * 0.5f);
                arc({-half, 0}, pi * 0.5f);
            } else {
                arc({0, half}, 0.0f);
                arc({0, -half}, pi);
            }
            mesh.addConvex(placed(pts), color);
            break;
        }
        case ShapeKind::Polygon:
            pts = s.points;
            mesh.addPolygon(placed(pts), color);
            break;
        case ShapeKind::Line: {
            const float h = s.thickness * 0.5f;
            // Each pair of neighbouring points becomes its own quad. Writing i + 1 < size avoids
            // the unsigned wrap that size - 1 would have on an empty list.
            for (size_t i = 0; i + 1 < s.points.size(); ++i) {
                glm::vec2 a = s.points[i], b = s.points[i + 1];
                glm::vec2 d = b - a;
                float len = glm::length(d);
                // A repeated point has no direction, and dividing by its zero length would put NaN
                // into the mesh.
                if (len <= 0.0f) continue;
                // n points sideways and e forwards, each half the thickness long. From (0, 0) to
                // (4, 0) with thickness 2, n is (0, 1) and e is (1, 0), so the quad spans x from
                // -1 to 5 and y from -1 to 1.
                glm::vec2 n = glm::vec2{-d.y, d.x} / len * h;
                glm::vec2 e = d / len * h;  // square caps hide the gaps at joints
                mesh.addQuad(place.apply(a - e + n), place.apply(b + e + n), place.apply(b + e - n),
                             place.apply(a - e - n), color);
            }
            break;
        }
    }
}

}  // namespace pustosh
