#pragma once
// The fire and reload buttons. The fire button's pointer-down and pointer-up events are bound
// to onDown and onUp; the selector reads Pressed every frame. The reload button's action
// reloads the gun the player carries.
#include "platform/scene/component.hpp"

namespace pustosh {

class ShotRegulator : public Component {
public:
    bool Pressed = false;
    void onDown() { Pressed = true; }
    void onUp() { Pressed = false; }
};

class ReloadRegulator : public Component {
public:
    // Finds the player's carried gun by its scene tag and begins its reload.
    void ReloadB();
};

}  // namespace pustosh
