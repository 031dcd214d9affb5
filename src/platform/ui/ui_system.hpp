#pragma once
// The interface's input stage: runs first in every frame (after input events are collected),
// hit-tests touches against the active buttons, joysticks and text inputs of the scene, calls
// bound operations, and feeds keyboard/gamepad actions to the same controls.
namespace pustosh {

class Engine;

class UiSystem {
public:
    static void process(Engine& engine);
};

}  // namespace pustosh
