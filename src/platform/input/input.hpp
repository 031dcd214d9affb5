#pragma once
// Touches, keyboard and gamepad for the current frame. The window layer (or a scenario, or a
// test) pushes events; beginFrame() turns them into this frame's touch list, which components
// read during the frame. Screen positions are pixels of the window, origin top-left, y down,
// in the units of mouse events (window coordinates; screenSize is the window's size in them).
// A finger that goes down and up within one frame is seen as Began in that frame and Ended in
// the next, so no press is lost to a fast tap.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace pustosh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* touchPhaseName(TouchPhase p);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // screen pixels
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    bool overUi = false;  // went down on an interface control: the world should ignore it
};

class Input {
public:
    Input();

    // --- events (window layer, scenarios, tests) --------------------------------------
    void touchDown(int fingerId, const glm::vec2& screen);
    void touchMove(int fingerId, const glm::vec2& screen);
    void touchUp(int fingerId, const glm::vec2& screen);
    void touchCancel(int fingerId);
    // Named actions from keyboard and gamepad ("move_left", "fire", "reload"... see
    // data/input.json). `down` is the held state. An action pressed and let go between two
    // frames is still seen held for one frame.
    void setAction(std::string_view action, bool down);
    // One control (a key, a gamepad button) holding an action: the action is held while any
    // of its controls is, so A and Left both steering left do not cancel each other.
    void setActionSource(std::string_view action, int source, bool down);
    // Analog axes from a gamepad ("move_x", "move_y", "aim_x", "aim_y"), -1..1.
    void setAxis(std::string_view axis, float value);
    // One device's value of an axis; the axis takes the value of largest magnitude.
    void setAxisSource(std::string_view axis, int source, float value);
    // Lets go of every action and axis (the window lost focus).
    void releaseAll();
    // Text typed this frame (UTF-8), for the focused text input.
    void typeText(std::string_view utf8);
    void pressBackspace();
    void pressEnter();  // Enter in a focused text field

    // --- frame ---------------------------------------------------------------------------
    void beginFrame();

    // --- reading ---------------------------------------------------------------------------
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool actionHeld(std::string_view action) const;
    bool actionPressed(std::string_view action) const;  // went down this frame
    bool actionReleased(std::string_view action) const; // went up this frame
    float axis(std::string_view axis) const;
    const std::string& typedText() const { return typed_; }
    int backspaces() const { return backspaces_; }
    int enters() const { return enters_; }
    // The interface marks touches that went down on one of its controls.
    void markOverUi(size_t touchIndex);

    // Window size in pixels (1920x1080 headless).
    glm::vec2 screenSize{1920.0f, 1080.0f};

private:
    struct Pending {
        int finger;
        TouchPhase phase;
        glm::vec2 pos;
    };
    std::vector<Pending> pending_, carry_;
    std::vector<Touch> touches_, scratch_;
    std::vector<int> changedFingers_, deferredFingers_;
    struct ActionState {
        bool now = false;    // held as of the last event
        bool latch = false;  // went down since the last frame began
        bool held = false;   // this frame
        bool prev = false;   // the frame before
        std::vector<int> sources;
    };
    struct AxisState {
        float value = 0.0f;
        std::vector<std::pair<int, float>> sources;
    };
    std::unordered_map<std::string, ActionState> actions_;
    std::unordered_map<std::string, AxisState> axes_;
    std::string typed_, typedPending_;
    int backspaces_ = 0, backspacesPending_ = 0;
    int enters_ = 0, entersPending_ = 0;
};

}  // namespace pustosh
