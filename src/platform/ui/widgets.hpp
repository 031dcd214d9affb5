#pragma once
// Interface widgets on a 1920x1080 landscape reference canvas scaled to the window (canvas.hpp).
// Widgets are scene objects: showing and hiding one is activating its object. A widget is placed
// by an anchor on its parent widget's rectangle (or the canvas) plus an offset in canvas units.
// Every active widget is listed in its scene's interface registry (UiSystem) from onEnable to
// onDisable; the input stage and the renderer read that list, never the whole scene.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/binding.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/canvas.hpp"

namespace pustosh {

// Finger identifiers: touches are 0, 1, 2...; the left mouse button is -1 and the right one -2;
// a press by a keyboard/gamepad action is kActionFinger, one by a scenario or game code
// kScriptFinger. kNoFinger means "not held".
constexpr int kNoFinger = std::numeric_limits<int>::min();
constexpr int kMouseFinger = -1;
constexpr int kRightMouseFinger = -2;
constexpr int kActionFinger = -1000;
constexpr int kScriptFinger = -100;

// Placement of a widget. anchor: "top_left", "top", "top_right", "left", "center", "right",
// "bottom_left", "bottom", "bottom_right", or "stretch" (fills the parent rectangle).
// The anchor names both the point of the parent's rectangle and the point of the widget that
// sits on it: "bottom_right" with offset [-20, -20] puts the widget's bottom-right corner 20
// units in from the parent's bottom-right corner.
class Widget : public Component {
public:
    std::string anchor = "center";
    glm::vec2 offset{0.0f};  // canvas units from the anchor point; +x right, +y down
    glm::vec2 size{100.0f, 100.0f};
    int order = 0;  // draw order among siblings; later draws on top

    CanvasRect rect() const;  // on the canvas of the engine's current window size
    // On a canvas of the given size (canvasSize(screen)).
    CanvasRect rect(glm::vec2 canvas) const;
    // The nearest ancestor object's widget, or null when this one sits on the canvas.
    Widget* parentWidget() const;

    // Joins / leaves the scene's interface registry.
    void onEnable() override;
    void onDisable() override;

    static bool validAnchor(std::string_view a);
};

// A plain container: groups widgets so a window or panel is shown and hidden as one.
class Panel : public Widget {};

// A filled image: a bar with a fill amount 0..1, horizontal or radial. shape "rect" or "circle".
class Image : public Widget {
public:
    Color color;
    float fillAmount = 1.0f;
    std::string fillMethod = "none";  // "none", "horizontal", "vertical", "radial"
    std::string shape = "rect";
    bool raycastTarget = false;  // takes touches: blocks them from widgets below and from the world
};

class Text : public Widget {
public:
    std::string text;  // UTF-8
    float fontSize = 36.0f;
    Color color;
    std::string align = "left";  // "left", "center", "right"
};

// A button: press and release call bound operations. Only active buttons answer; a button
// hidden while held lets go silently (no onUp, no onClick), as a phone's control does when it
// vanishes under the finger.
class Button : public Image {
public:
    std::vector<OpBinding> onDown;   // pointer down on the button
    std::vector<OpBinding> onUp;     // pointer released (anywhere) after a press on it
    std::vector<OpBinding> onClick;  // released over the button
    bool interactable = true;
    std::string action;  // optional keyboard/gamepad action that presses it ("fire", "reload")
    std::string sound = "ui_click";  // clip played on press; empty for none

    bool pressed() const { return pressedFinger_ != kNoFinger; }
    int pressedBy() const { return pressedFinger_; }
    // Press and release as a finger would (also used by scenarios). press() does nothing on a
    // hidden, non-interactable or already held button; release() nothing on one not held.
    void press(int finger = kScriptFinger);
    void release(bool over = true);

    void onDisable() override;

private:
    friend class UiSystem;
    int pressedFinger_ = kNoFinger;
};

// A single-line text field. password masks what is shown; focus opens SDL text input. Typing
// appends at the end; backspace removes the last character.
class TextInput : public Image {
public:
    std::string text;  // UTF-8
    std::string placeholder;  // shown (dimmed) by the renderer while text is empty
    bool password = false;
    int maxLength = 64;  // in characters
    float fontSize = 36.0f;
    Color textColor{0, 0, 0, 1};
    std::vector<OpBinding> onSubmit;  // Enter pressed while focused (the field then loses focus)

    bool focused() const { return focused_; }
    // Focusing one field takes focus from every other field of the scene.
    void focus(bool on);
    // What the field shows: the text, or one bullet per character in password mode.
    std::string displayText() const;
    // Editing (UTF-8 aware). insert() drops invalid bytes and line breaks and stops at maxLength.
    void insert(std::string_view utf8);
    void backspace();
    void submit();
    int length() const;  // characters

    void onDisable() override;

private:
    friend class UiSystem;
    bool focused_ = false;
};

// A fixed-position on-screen joystick: axes -1..1 from the finger's offset from the centre,
// zero inside the dead zone; the knob follows the finger within the radius and springs back
// on release. Each joystick is held by its own finger. `keys` names the keyboard/gamepad axes
// prefix that drives it too ("move" or "aim"). Vertical is +1 up (finger above the centre).
// The touch area is the widget's rectangle (`size`); `radius` is how far the knob travels.
class Joystick : public Image {
public:
    float radius = 120.0f;   // canvas units
    float deadZone = 0.1f;   // fraction of the radius
    std::string keys;        // "move", "aim" or empty
    Color knobColor{1, 1, 1, 0.8f};

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    glm::vec2 axes() const { return axes_; }
    glm::vec2 knob() const { return knob_; }  // knob offset from the centre, canvas units, y down
    int finger() const { return finger_; }    // kNoFinger when no finger holds it
    // Scenario/test override: hold the axes at (h, v) (each clamped to -1..1) until called with
    // hold = false, which gives the joystick back to its fingers and keys at the next input stage.
    void setAxes(float h, float v, bool hold = true);
    bool overridden() const { return held_; }

    void onDisable() override;

private:
    friend class UiSystem;
    glm::vec2 axes_{0.0f};
    glm::vec2 knob_{0.0f};
    glm::vec2 touchAxes_{0.0f};
    glm::vec2 touchKnob_{0.0f};
    int finger_ = kNoFinger;
    bool held_ = false;
};

// UTF-8 helpers shared by the text input and the renderer.
namespace utf8 {
int length(std::string_view s);             // code points of valid UTF-8
std::string sanitize(std::string_view s);   // drops invalid sequences
void popBack(std::string& s);               // removes the last code point
std::string prefix(std::string_view s, int characters);
}  // namespace utf8

}  // namespace pustosh
