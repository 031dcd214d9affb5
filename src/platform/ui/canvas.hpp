#pragma once
// The interface canvas: a 1920x1080 landscape reference resolution scaled uniformly to the window
// by s = min(w / 1920, h / 1080) and then extended to fill the window, so a window of another
// shape gets a wider or taller canvas (never black bars) and corner-anchored widgets stay on the
// window's corners. Canvas units: origin top-left, y down. screen = canvas * s, no offset.
// No SDL here: the renderer, the input stage and the tests all use these.
#include <algorithm>

#include <glm/glm.hpp>

namespace pustosh {

constexpr float kCanvasWidth = 1920.0f;
constexpr float kCanvasHeight = 1080.0f;

// Rectangle in canvas units (or screen pixels after canvasToScreen), origin top-left, y down.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const CanvasRect&) const = default;
};

// Canvas units kept clear along each edge (a phone's notch, rounded corners, gesture bar).
// Widgets anchored on the canvas itself sit inside the safe rectangle, stretched panels too;
// other "stretch" widgets on the canvas (full-screen shades and backgrounds) cover all of it. Program-wide, set from the
// player's options; zero by default.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};
inline SafeInsets& safeAreaInsets() {
    static SafeInsets insets;
    return insets;
}
inline void setSafeArea(const SafeInsets& insets) { safeAreaInsets() = insets; }
// The part of a canvas of the given size that lies inside the safe area.
inline CanvasRect safeRect(glm::vec2 canvas) {
    const SafeInsets& i = safeAreaInsets();
    return {i.left, i.top, std::max(0.0f, canvas.x - i.left - i.right), std::max(0.0f, canvas.y - i.top - i.bottom)};
}

// Pixels per canvas unit for a window of `screen` pixels.
inline float canvasScale(glm::vec2 screen) {
    float s = std::min(screen.x / kCanvasWidth, screen.y / kCanvasHeight);
    return s > 0.0f ? s : 1.0f;
}

// The canvas that fills a window of `screen` pixels: at least 1920x1080, one side longer when
// the window's shape differs from 16:9.
inline glm::vec2 canvasSize(glm::vec2 screen) {
    float s = canvasScale(screen);
    if (screen.x <= 0.0f || screen.y <= 0.0f) return {kCanvasWidth, kCanvasHeight};
    return screen / s;
}

inline glm::vec2 screenToCanvas(glm::vec2 px, glm::vec2 screen) { return px / canvasScale(screen); }
inline glm::vec2 canvasToScreen(glm::vec2 p, glm::vec2 screen) { return p * canvasScale(screen); }
inline float canvasToScreen(float length, glm::vec2 screen) { return length * canvasScale(screen); }
inline CanvasRect canvasToScreen(const CanvasRect& r, glm::vec2 screen) {
    float s = canvasScale(screen);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

}  // namespace pustosh
