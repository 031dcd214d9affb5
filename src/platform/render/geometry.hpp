#pragma once
// Flat-coloured triangles on their way to the screen. Shapes, particles and interface images
// all append to one DrawBatch per frame, which the renderer hands to the GPU in one call.
// Nothing here includes SDL, so the geometry can be built and checked headless.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/codec.hpp"

namespace pustosh {

// Laid out exactly like SDL_Vertex (checked in renderer.cpp).
struct Vertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// 8-bit RGBA colour.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 toRgba8(const Color& c, float alpha = 1.0f);
Rgba8 modulate(Rgba8 c, const Color& tint);

// A 2D affine map: p' = m * (x, y, 1). Column-major like glm.
struct Affine2 {
    glm::vec2 cx{1, 0}, cy{0, 1}, t{0, 0};
    glm::vec2 apply(glm::vec2 p) const { return cx * p.x + cy * p.y + t; }
    Affine2 operator*(const Affine2& o) const {
        return {cx * o.cx.x + cy * o.cx.y, cx * o.cy.x + cy * o.cy.y, apply(o.t)};
    }
    float determinant() const { return cx.x * cy.y - cy.x * cx.y; }
    // The x-y part of a 3D placement (rendering projects onto x-y).
    static Affine2 fromMat4(const glm::mat4& m) { return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}}; }
    static Affine2 trs(glm::vec2 offset, float degrees, glm::vec2 scale = {1, 1});
};

// Triangles in local coordinates with a colour per vertex.
struct Mesh {
    std::vector<glm::vec2> positions;
    std::vector<Rgba8> colors;
    std::vector<int> indices;
    void clear() {
        positions.clear();
        colors.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    // Appends a convex polygon as a triangle fan.
    void addConvex(const std::vector<glm::vec2>& points, Rgba8 color);
    // Appends any simple polygon (ear clipping). Returns false when it cannot be triangulated.
    bool addPolygon(const std::vector<glm::vec2>& points, Rgba8 color);
    void addQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Rgba8 color);
};

// The frame's triangles in screen pixels. Most are flat-coloured; a stretch of them may use a
// texture of the TextureBank (tiles), and labels (world text) may sit between them: both are
// kept in order with the triangles, so what is drawn later still covers what came before.
struct DrawBatch {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    // From `firstIndex` on, triangles use the bank's texture `texture` (0: none).
    struct TextureSwitch {
        size_t firstIndex = 0;
        std::uint32_t texture = 0;
    };
    // A line of text drawn once the triangles before `atIndex` are drawn, centred on `center`.
    struct Label {
        size_t atIndex = 0;
        std::string text;
        glm::vec2 center{0.0f};
        int pixelSize = 16;
        Rgba8 color;
    };
    std::vector<TextureSwitch> switches;
    std::vector<Label> labels;

    void clear() {
        vertices.clear();
        indices.clear();
        switches.clear();
        labels.clear();
    }
    // The texture the next triangles use (0: none).
    std::uint32_t texture() const { return switches.empty() ? 0u : switches.back().texture; }
    void useTexture(std::uint32_t id);
    // A quad with texture coordinates, corners in order (counter-clockwise or clockwise).
    void addTexturedQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], Rgba8 color);
    void addLabel(std::string text, glm::vec2 center, int pixelSize, Rgba8 color);
    // Appends a mesh through a placement, multiplying its colours by a tint.
    void add(const Mesh& mesh, const Affine2& toScreen, const Color& tint = {});
    // As add, then each colour moved a fraction `amount` (0..1) towards `towards` (alpha kept).
    void addBlended(const Mesh& mesh, const Affine2& toScreen, const Color& tint, const Color& towards, float amount);
    void addConvex(const std::vector<glm::vec2>& screenPoints, Rgba8 color);
    void addRect(float x, float y, float w, float h, Rgba8 color);
};

// Points of an ellipse (a circle when rx == ry), counter-clockwise from +x.
void ellipsePoints(glm::vec2 center, float rx, float ry, int segments, std::vector<glm::vec2>& out);

}  // namespace pustosh
