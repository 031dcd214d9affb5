#pragma once
// Touches, keyboard and gamepad state for the current frame.
namespace pustosh {

class Input {
public:
    void beginFrame() {}
};

}  // namespace pustosh
