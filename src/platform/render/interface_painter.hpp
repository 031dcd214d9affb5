#pragma once
// Draws the scene's active widgets over the world, in the interface's draw order (parents
// before children, siblings by `order`): images with their fill, text, buttons (darker while
// pressed), text inputs (text or placeholder, caret while focused) and joysticks (base and knob).
// The placement math is the interface's own (Widget::rect, canvasToScreen).
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/geometry.hpp"

struct SDL_Renderer;

namespace pustosh {

class Scene;
class TextCache;
class Image;
class Text;
class TextInput;
class Joystick;
struct CanvasRect;

// The outline of an image of `shape` ("rect" or "circle") in the screen rectangle
// (x, y, w, h), cut to its fill: "horizontal" fills from the left, "vertical" from the bottom,
// "radial" clockwise from the top. Empty when nothing is filled.
void imageOutline(float x, float y, float w, float h, bool circle, const std::string& fillMethod, float fillAmount,
                  std::vector<glm::vec2>& out);

class InterfacePainter {
public:
    InterfacePainter(SDL_Renderer* renderer, TextCache& text) : sdl_(renderer), text_(text) {}
    void draw(Scene& scene, glm::vec2 screen, DrawBatch& batch);

private:
    SDL_Renderer* sdl_;
    TextCache& text_;
    std::vector<glm::vec2> outline_;
    float scale_ = 1.0f;

    void image(const Image& img, const CanvasRect& r, DrawBatch& batch, const Color& color);
    void label(const Text& t, const CanvasRect& r, DrawBatch& batch);
    void field(const TextInput& t, const CanvasRect& r, DrawBatch& batch);
    void joystick(const Joystick& j, const CanvasRect& r, DrawBatch& batch);
    // Draws text at a screen point (top-left) tinted by a colour; returns its width in pixels.
    void text(const std::string& s, int px, int wrap, int align, float x, float y, const Color& c, DrawBatch& batch,
              int* w = nullptr, int* h = nullptr);
};

}  // namespace pustosh
