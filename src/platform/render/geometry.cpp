/*
 * Builds triangles on the CPU for shapes, particles and interface images. A Mesh gathers coloured
 * triangles in local coordinates, and DrawBatch::add places them on the screen through an Affine2
 * and a tint; other DrawBatch methods append screen points directly. Indices are relative to the
 * vertices already present, so each append first takes the current vertex count as its base.
 * Texture switches and labels are recorded as positions in the index list, which keeps them in
 * drawing order with the triangles.
 */
#include "platform/render/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace pustosh {

namespace {
// Clamps before scaling, so colours outside 0..1 saturate instead of wrapping round: 1.5 gives 255
// and 0.5 gives 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Twice the signed area of the triangle a, b, c: positive when they turn counter-clockwise with y
// up, zero when they lie on one line.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so that ears stay clean.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Shoelace sum, with `j` trailing `i` by one corner and starting at the last. Positive means
// counter-clockwise with y up.
float signedArea(const std::vector<glm::vec2>& pts) {
    float a = 0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) a += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    return a * 0.5f;
}

// The signs must differ strictly on both segments, so touching at an end or overlapping along one
// line does not count as crossing.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    float d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}
}  // namespace

Rgba8 toRgba8(const Color& c, float alpha) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)}; }

Rgba8 modulate(Rgba8 c, const Color& t) {
    auto m = [](std::uint8_t v, float f) { return channel(static_cast<float>(v) / 255.0f * f); };
    return {m(c.r, t.r), m(c.g, t.g), m(c.b, t.b), m(c.a, t.a)};
}

// Scales first, then rotates, then moves. With 90 degrees and scale {2, 1}, the point (1, 0) lands
// at the offset plus (0, 2).
Affine2 Affine2::trs(glm::vec2 offset, float degrees, glm::vec2 scale) {
    float r = glm::radians(degrees);
    float c = std::cos(r), s = std::sin(r);
    return {glm::vec2{c, s} * scale.x, glm::vec2{-s, c} * scale.y, offset};
}

void Mesh::addConvex(const std::vector<glm::vec2>& points, Rgba8 color) {
    if (points.size() < 3) return;
    int base = static_cast<int>(positions.size());
    for (auto& p : points) {
        positions.push_back(p);
        colors.push_back(color);
    }
    // A fan around the first point: n points give n - 2 triangles, so a quad becomes 0-1-2 and
    // 0-2-3.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void Mesh::addQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Rgba8 color) { addConvex({a, b, c, d}, color); }

// Triangulates into a local list and appends to the mesh only at the end, so a false return leaves
// the mesh as it was.
bool Mesh::addPolygon(const std::vector<glm::vec2>& input, Rgba8 color) {
    const size_t n = input.size();
    if (n < 3) return false;
    float area = signedArea(input);
    if (std::abs(area) < 1e-9f) return false;
    // Edges that cross each other make no simple polygon.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and are skipped; the second case is the last edge
            // meeting the first.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (segmentsCross(input[i], input[(i + 1) % n], input[j], input[(j + 1) % n])) return false;
        }
    // Ear clipping on a counter-clockwise copy.
    std::vector<int> idx(n);
    // Clockwise input is walked backwards, so a positive cross means a convex corner for either
    // winding. The values still index `input`, whose points are appended in their own order below.
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<int>(area > 0 ? i : n - 1 - i);
    std::vector<int> tris;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            glm::vec2 a = input[static_cast<size_t>(idx[ip])], b = input[static_cast<size_t>(idx[i])],
                      c = input[static_cast<size_t>(idx[in])];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < idx.size() && empty; ++k) {
                if (k == ip || k == i || k == in) continue;
                glm::vec2 p = input[static_cast<size_t>(idx[k])];
                // Points that coincide with a corner of the ear are ignored, so a repeated point
                // does not block the cut.
                if (p != a && p != b && p != c && insideTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.insert(tris.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A full round without an ear will not change on another try, so give up. Otherwise each
        // pass removes one corner until three are left.
        if (!clipped) return false;
    }
    if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
    int base = static_cast<int>(positions.size());
    for (auto& p : input) {
        positions.push_back(p);
        colors.push_back(color);
    }
    for (int t : tris) indices.push_back(base + t);
    return true;
}

void DrawBatch::add(const Mesh& mesh, const Affine2& m, const Color& tint) {
    // Flat vertices carry no real texture coordinates, so a texture left on by earlier quads must
    // be switched off before their indices are added.
    if (texture() != 0) useTexture(0);
    const bool plain = tint == Color{};
    int base = static_cast<int>(vertices.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec2 p = m.apply(mesh.positions[i]);
        Rgba8 c = plain ? mesh.colors[i] : modulate(mesh.colors[i], tint);
        vertices.push_back({p.x, p.y, c.r, c.g, c.b, c.a, 0, 0});
    }
    for (int i : mesh.indices) indices.push_back(base + i);
}

void DrawBatch::addBlended(const Mesh& mesh, const Affine2& m, const Color& tint, const Color& towards, float amount) {
    // Remembers where the new vertices begin, so the blend touches only what add appends and not
    // earlier geometry.
    const size_t first = vertices.size();
    add(mesh, m, tint);
    const Rgba8 to = toRgba8(towards);
    const float k = std::clamp(amount, 0.0f, 1.0f);
    auto mix = [k](std::uint8_t a, std::uint8_t b) {
        // Adding 0.5 before the cast rounds to nearest: halfway from 0 to 255 gives 128, not 127.
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * k + 0.5f);
    };
    for (size_t i = first; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.r = mix(v.r, to.r);
        v.g = mix(v.g, to.g);
        v.b = mix(v.b, to.b);
    }
}

void DrawBatch::addConvex(const std::vector<glm::vec2>& pts, Rgba8 c) {
    if (texture() != 0) useTexture(0);
    if (pts.size() < 3) return;
    int base = static_cast<int>(vertices.size());
    for (auto& p : pts) vertices.push_back({p.x, p.y, c.r, c.g, c.b, c.a, 0, 0});
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

void DrawBatch::addRect(float x, float y, float w, float h, Rgba8 c) {
    if (texture() != 0) useTexture(0);
    int base = static_cast<int>(vertices.size());
    vertices.push_back({x, y, c.r, c.g, c.b, c.a, 0, 0});
    vertices.push_back({x + w, y, c.r, c.g, c.b, c.a, 0, 0});
    vertices.push_back({x + w, y + h, c.r, c.g, c.b, c.a, 0, 0});
    vertices.push_back({x, y + h, c.r, c.g, c.b, c.a, 0, 0});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawBatch::useTexture(std::uint32_t id) {
    if (texture() == id) return;
    // If no index was added since the last switch, that switch is rewritten instead of adding
    // another: choosing 3 and then 5 with nothing drawn between leaves just 5. A sole entry set
    // back to 0 is dropped, since an empty list already means no texture.
    if (!switches.empty() && switches.back().firstIndex == indices.size()) {
        switches.back().texture = id;  // nothing was drawn with the previous one
        if (switches.size() == 1 && id == 0) switches.clear();
        return;
    }
    switches.push_back({indices.size(), id});
}

// Uses whichever texture is current, so call useTexture first; a flat append in between turns it
// off.
void DrawBatch::addTexturedQuad(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], Rgba8 c) {
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i].x, p[i].y, c.r, c.g, c.b, c.a, uv[i].x, uv[i].y});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawBatch::addLabel(std::string text, glm::vec2 center, int pixelSize, Rgba8 color) {
    // The current index count fixes the label's place: with 12 indices so far, it comes after the
    // first four triangles.
    labels.push_back({indices.size(), std::move(text), center, pixelSize, color});
}

// The first point is not repeated at the end. Four segments give +x, +y, -x and -y from the
// centre; zero or fewer leave `out` empty.
void ellipsePoints(glm::vec2 center, float rx, float ry, int segments, std::vector<glm::vec2>& out) {
    out.clear();
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) * 6.28318530718f / static_cast<float>(segments);
        out.push_back(center + glm::vec2{std::cos(a) * rx, std::sin(a) * ry});
    }
}

}  // namespace pustosh
