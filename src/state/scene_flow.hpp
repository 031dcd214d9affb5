#pragma once
// Moving along the chain of scenes: loads by list position relative to the open scene (or by
// the menu's name), the start-of-play flag, and the animation triggers of loading transitions.
#include <string_view>

#include "platform/scene/ref.hpp"

namespace pustosh {

class Component;
class Animator;
class GameObject;

namespace flow {

// The menu scene's name in the scene list.
inline constexpr std::string_view kMenuScene = "Menu";

// Loads the scene `offset` places after the open one at the end of the frame.
void loadRelative(Component& from, int offset);
// Loads a scene by name at the end of the frame.
void loadNamed(Component& from, std::string_view name);
// Marks that play has been started from the menu in this run (never cleared).
void startPlay();
// Sets the program-wide time scale (0 is the pause).
void setTimeScale(Component& from, float scale);

// Small helpers for the scene references these components keep.
void show(const Ref<GameObject>& object, bool on);
void trigger(const Ref<Animator>& animator, std::string_view name);

}  // namespace flow
}  // namespace pustosh
