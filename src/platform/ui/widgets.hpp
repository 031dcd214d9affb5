#pragma once
// Interface widgets on a 1920x1080 landscape reference canvas scaled to the window. Widgets
// are scene objects: showing and hiding one is activating its object. A widget is placed by
// an anchor on its parent widget's rectangle (or the canvas) plus an offset in canvas units.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/binding.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

constexpr float kCanvasWidth = 1920.0f;
constexpr float kCanvasHeight = 1080.0f;

// Rectangle in canvas units, origin top-left, y down.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Placement of a widget. anchor: "top_left", "top", "top_right", "left", "center", "right",
// "bottom_left", "bottom", "bottom_right", or "stretch" (fills the parent rectangle).
class Widget : public Component {
public:
    std::string anchor = "center";
    glm::vec2 offset{0.0f};  // canvas units from the anchor point; +x right, +y down
    glm::vec2 size{100.0f, 100.0f};
    int order = 0;  // draw order among siblings; later draws on top

    CanvasRect rect() const;  // on the canvas
};

// A filled image: a bar with a fill amount 0..1, horizontal or radial. shape "rect" or "circle".
class Image : public Widget {
public:
    Color color;
    float fillAmount = 1.0f;
    std::string fillMethod = "none";  // "none", "horizontal", "vertical", "radial"
    std::string shape = "rect";
    bool raycastTarget = false;  // blocks touches from reaching the world
};

class Text : public Widget {
public:
    std::string text;  // UTF-8
    float fontSize = 36.0f;
    Color color;
    std::string align = "left";  // "left", "center", "right"
};

// A button: press and release call bound operations. Only active buttons answer.
class Button : public Image {
public:
    std::vector<OpBinding> onDown;   // pointer down on the button
    std::vector<OpBinding> onUp;     // pointer released (anywhere) after a press on it
    std::vector<OpBinding> onClick;  // released over the button
    bool interactable = true;
    std::string action;  // optional keyboard/gamepad action that presses it ("fire", "reload")

    bool pressed() const { return pressedFinger_ >= 0; }
    // Press and release as a finger would (also used by scenarios).
    void press(int finger = -100);
    void release(bool over = true);

    void onDisable() override;

private:
    friend class UiSystem;
    int pressedFinger_ = -1;
};

// A single-line text field. password masks what is shown; focus opens SDL text input.
class TextInput : public Image {
public:
    std::string text;  // UTF-8
    std::string placeholder;
    bool password = false;
    int maxLength = 64;  // in characters
    float fontSize = 36.0f;
    Color textColor{0, 0, 0, 1};

    bool focused() const { return focused_; }
    void focus(bool on);
    // What the field shows: the text, or one bullet per character in password mode.
    std::string displayText() const;
    // Editing (UTF-8 aware).
    void insert(std::string_view utf8);
    void backspace();

private:
    bool focused_ = false;
};

// A fixed-position on-screen joystick: axes -1..1 from the finger's offset from the centre,
// zero inside the dead zone; the knob follows the finger within the radius and springs back
// on release. Each joystick is held by its own finger. `keys` names the keyboard/gamepad axes
// prefix that drives it too ("move" or "aim").
class Joystick : public Image {
public:
    float radius = 120.0f;   // canvas units
    float deadZone = 0.1f;   // fraction of the radius
    std::string keys;        // "move", "aim" or empty
    Color knobColor{1, 1, 1, 0.8f};

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    glm::vec2 knob() const { return knob_; }  // knob offset from the centre, canvas units
    int finger() const { return finger_; }
    // Scenario override: hold the axes at a value until released with nullopt-like (0,0, false).
    void setAxes(float h, float v, bool hold = true);

    void onDisable() override;

private:
    friend class UiSystem;
    glm::vec2 axes_{0.0f};
    glm::vec2 knob_{0.0f};
    int finger_ = -1;
    bool held_ = false;
};

}  // namespace pustosh
