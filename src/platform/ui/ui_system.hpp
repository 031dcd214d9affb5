#pragma once
// The interface's input stage: runs first in every frame (after input events are collected),
// hit-tests touches against the active buttons, joysticks and text inputs of the scene, calls
// bound operations, and feeds keyboard/gamepad actions to the same controls.
//
// Each scene keeps a registry of its active widgets (joined in Widget::onEnable, left in
// onDisable), so nothing here scans the scene. The registry also gives the draw order the
// renderer uses, so what is drawn on top is what a touch reaches first.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ref.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

class Engine;
class Widget;
class Button;
class Joystick;
class TextInput;

class UiSystem {
public:
    static void process(Engine& engine);

    // Active widgets of a scene, back to front: parents before their children, siblings by
    // `order` and then by creation. The renderer draws in this order; touches go front to back.
    static const std::vector<Widget*>& drawOrder(Scene& scene);
    // Topmost touch target at a canvas point (a button, joystick, text input, or an image with
    // raycastTarget), or null.
    static Widget* hitTest(Scene& scene, glm::vec2 canvasPoint);
    // The focused text input of the scene, or null.
    static TextInput* focusedTextInput(Scene& scene);
    // Active joysticks whose `keys` is `keys` ("move", "aim"); the first one, or null.
    static Joystick* joystick(Scene& scene, std::string_view keys);

    // Registry upkeep (Widget::onEnable / onDisable, TextInput::focus).
    static void add(Widget& w);
    static void remove(Widget& w);
    static void setFocus(TextInput& t, bool on);

private:
    // Joystick held by a finger at canvas point p, on a canvas of the given size.
    static void steer(Joystick& j, glm::vec2 p, glm::vec2 canvas);
};

// The per-scene registry behind UiSystem.
class UiRegistry : public SceneExtension {
public:
    std::vector<Widget*> widgets;   // registration order
    std::vector<Widget*> ordered;   // back to front
    std::vector<Button*> buttons;   // active buttons (for actions)
    std::vector<Joystick*> joysticks;
    Ref<TextInput> focused;
    bool dirty = true;
    std::uint64_t sortedFrame = ~std::uint64_t{0};
};

}  // namespace pustosh
