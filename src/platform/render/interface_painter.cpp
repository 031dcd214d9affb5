/*
 * Draws a scene's widgets in the order UiSystem gives. Each widget's canvas rectangle is converted
 * to screen pixels, then shapes are appended to the DrawBatch while text is copied straight to the
 * SDL renderer. Because of these two paths, the batch is submitted before each text, or text would
 * end up beneath shapes that belong under it. draw sets scale_ first, and the font sizes, the
 * caret and the joystick's knob rely on it; outline_ is scratch space reused from shape to shape.
 */
#include "platform/render/interface_painter.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/render/renderer.hpp"
#include "platform/render/text_cache.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {
constexpr float kPi = 3.14159265359f;

// Keeps the part of a convex polygon where dot(n, p) <= d.
void clip(std::vector<glm::vec2>& poly, glm::vec2 n, float d) {
    std::vector<glm::vec2> out;
    out.reserve(poly.size() + 2);
    // Looks at each edge a-b once, keeping `a` if it is inside and adding a point where the edge
    // passes through the line. With distances -1 and 3 the cut lies a quarter of the way along. A
    // corner exactly on the line is kept once, as the strict tests add no second point there.
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(out);
}

// Any other word, a misspelt one included, means left.
int alignCode(const std::string& a) { return a == "center" ? 1 : a == "right" ? 2 : 0; }

Color darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

void imageOutline(float x, float y, float w, float h, bool circle, const std::string& method, float amount,
                  std::vector<glm::vec2>& out) {
    out.clear();
    const float fill = std::clamp(amount, 0.0f, 1.0f);
    // An unknown method is not a cut, so the whole shape is drawn whatever the amount.
    const bool cut = method == "horizontal" || method == "vertical" || method == "radial";
    if (cut && fill <= 0.0f) return;
    const glm::vec2 c{x + w * 0.5f, y + h * 0.5f};
    const glm::vec2 half{w * 0.5f, h * 0.5f};
    // A quarter of the longer side in pixels, held to 16..64: 100 px gives 25 segments, 400 px
    // gives 64.
    const int segments = std::clamp(static_cast<int>(std::max(w, h) * 0.25f), 16, 64);
    if (method == "radial" && fill < 1.0f) {
        // A pie from the top, clockwise on screen (y is down, so angles grow clockwise).
        const float from = -kPi * 0.5f, to = from + fill * 2.0f * kPi;
        auto boundary = [&](float a) {
            glm::vec2 d{std::cos(a), std::sin(a)};
            if (circle) return c + d * half;
            // For a rectangle, the ray from the centre ends at whichever side it meets first; the
            // huge value stands for a side the ray runs along and never reaches.
            float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
            float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
        };
        std::vector<float> angles;
        const int steps = std::max(2, static_cast<int>(std::ceil(static_cast<float>(segments) * fill)));
        for (int i = 0; i <= steps; ++i) angles.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        if (!circle)  // the rectangle's corners inside the pie keep it square
            for (float k = 0; k < 4; ++k) {
                // Corner angles in the order top right, bottom right, bottom left, top left. atan2
                // puts the top left of a square at -135 degrees, before the start at -90, so the
                // loop below lifts it to 225.
                float a = std::atan2((k == 0 || k == 3) ? -half.y : half.y, (k == 0 || k == 1) ? half.x : -half.x);
                while (a < from) a += 2.0f * kPi;
                if (a < to) angles.push_back(a);
            }
        // The corners were added after the even steps, and the outline must run round in one
        // direction.
        std::sort(angles.begin(), angles.end());
        // The centre has to come first: addConvex fans from the first point, which keeps a pie of
        // more than half a turn right although it is not convex.
        out.push_back(c);
        for (float a : angles) out.push_back(boundary(a));
        return;
    }
    if (circle)
        ellipsePoints(c, half.x, half.y, segments, out);
    else
        out = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Keeps the left part: at 0.3, a width of 100 keeps 30 pixels.
    if (method == "horizontal" && fill < 1.0f) clip(out, {1, 0}, x + w * fill);
    // Fills from the bottom, with both sides negated to keep the larger y: for y 10, height 100
    // and amount 0.25, what lies from 85 to 110 stays.
    if (method == "vertical" && fill < 1.0f) clip(out, {0, -1}, -(y + h - h * fill));
}

void InterfacePainter::image(const Image& img, const CanvasRect& r, DrawBatch& batch, const Color& color) {
    if (color.a <= 0.0f) return;
    imageOutline(r.x, r.y, r.w, r.h, img.shape == "circle", img.fillMethod, img.fillAmount, outline_);
    batch.addConvex(outline_, toRgba8(color));
}

void InterfacePainter::text(const std::string& s, int px, int wrap, int align, float x, float y, const Color& c,
                            DrawBatch& batch, int* w, int* h) {
    const TextCache::Entry* e = text_.get(s, px, wrap, align);
    // The size is reported even for fully transparent text, and as 0 when there is no entry.
    if (w) *w = e ? e->w : 0;
    if (h) *h = e ? e->h : 0;
    if (!e || c.a <= 0.0f) return;
    submitBatch(sdl_, batch);  // what is under the text goes first
    const Rgba8 k = toRgba8(c);
    // The cached texture may last have been drawn in another colour, so both modulations are set
    // before every copy.
    SDL_SetTextureColorMod(e->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(e->texture, k.a);
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e->w), static_cast<float>(e->h)};
    SDL_RenderCopyF(sdl_, e->texture, nullptr, &dst);
}

void InterfacePainter::label(const Text& t, const CanvasRect& r, DrawBatch& batch) {
    const int px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale_)));
    const int align = alignCode(t.align);
    // Fetched here only for its size; text() asks again with the same arguments, so the two must
    // match for the placement to fit.
    const TextCache::Entry* e = text_.get(t.text, px, static_cast<int>(r.w), align);
    if (!e) return;
    float x = align == 1 ? r.x + (r.w - static_cast<float>(e->w)) * 0.5f
              : align == 2 ? r.x + r.w - static_cast<float>(e->w)
                           : r.x;
    float y = r.y + (r.h - static_cast<float>(e->h)) * 0.5f;
    text(t.text, px, static_cast<int>(r.w), align, x, y, t.color, batch);
}

void InterfacePainter::field(const TextInput& f, const CanvasRect& r, DrawBatch& batch) {
    image(f, r, batch, f.color);
    const int px = std::max(1, static_cast<int>(std::lround(f.fontSize * scale_)));
    const float pad = static_cast<float>(px) * 0.3f;
    const std::string shown = f.displayText();
    const bool empty = shown.empty();
    const std::string& s = empty ? f.placeholder : shown;
    Color c = f.textColor;
    if (empty) c.a *= 0.45f;
    const TextCache::Entry* e = text_.get(s, px);
    const float tw = e ? static_cast<float>(e->w) : 0.0f;
    // Without a text entry the caret still needs a height: a 20 px font gives 24.
    const float th = e ? static_cast<float>(e->h) : static_cast<float>(px) * 1.2f;
    // Long text scrolls so its end (and the caret) stay in view.
    const float room = r.w - 2 * pad;
    // With room for 100 px and text of 130, the start moves 30 to the left. A placeholder is never
    // scrolled, so its beginning stays visible.
    float x = r.x + pad - ((!empty && tw > room) ? tw - room : 0.0f);
    const float y = r.y + (r.h - th) * 0.5f;
    SDL_Rect clipRect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    if (e) {
        // Submitted before the clip is set, so waiting shapes outside this field are not cut off
        // by it.
        submitBatch(sdl_, batch);
        SDL_RenderSetClipRect(sdl_, &clipRect);
        text(s, px, 0, 0, x, y, c, batch);
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    if (f.focused()) {
        // The caret follows the text, or stands at the start before a placeholder, and never
        // passes the right padding.
        const float cx = std::min(x + (empty ? 0.0f : tw) + 1.0f, r.x + r.w - pad);
        const float cw = std::max(2.0f, 3.0f * scale_);
        batch.addRect(cx, r.y + (r.h - th) * 0.5f, cw, th, toRgba8(f.textColor));
    }
}

void InterfacePainter::joystick(const Joystick& j, const CanvasRect& r, DrawBatch& batch) {
    image(j, r, batch, j.color);
    // The knob's radius is a fifth of the shorter side: 30 px for a stick 150 px wide and high.
    const float kr = std::min(r.w, r.h) * 0.2f;
    const glm::vec2 c = r.center() + j.knob() * scale_;
    ellipsePoints(c, kr, kr, 32, outline_);
    batch.addConvex(outline_, toRgba8(j.knobColor));
}

void InterfacePainter::draw(Scene& scene, glm::vec2 screen, DrawBatch& batch) {
    const glm::vec2 canvas = canvasSize(screen);
    scale_ = canvasScale(screen);
    for (Widget* w : UiSystem::drawOrder(scene)) {
        const CanvasRect r = canvasToScreen(w->rect(canvas), screen);
        // Joystick, TextInput and Button can all be drawn as an Image, so they are tested before
        // it; otherwise the plain image branch would take them and lose the knob, the text or the
        // pressed look.
        if (auto* j = dynamic_cast<Joystick*>(w)) {
            joystick(*j, r, batch);
        } else if (auto* f = dynamic_cast<TextInput*>(w)) {
            field(*f, r, batch);
        } else if (auto* b = dynamic_cast<Button*>(w)) {
            Color c = b->color;
            if (!b->interactable) c.a *= 0.5f;
            else if (b->pressed()) c = darker(c, 0.7f);
            image(*b, r, batch, c);
        } else if (auto* img = dynamic_cast<Image*>(w)) {
            image(*img, r, batch, img->color);
        } else if (auto* t = dynamic_cast<Text*>(w)) {
            label(*t, r, batch);
        }
    }
    // Shapes added after the last text are still waiting in the batch and go out here.
    submitBatch(sdl_, batch);
}

}  // namespace pustosh
