/*
 * Freezes and resumes game time together with the pause window, and leads back to the menu in two
 * calls: LoadMenuAnim starts the transition, LoadMenu loads the scene. The window, the time scale
 * and PauseGame change together in the first three methods.
 */
#include "state/pause_menu.hpp"

#include "platform/reflect/type_builder.hpp"
#include "state/scene_flow.hpp"

namespace pustosh {

void PauseMenu::Pause() {
    flow::show(pauseGameMenu, true);
    flow::setTimeScale(*this, 0.0f);
    PauseGame = true;
}

void PauseMenu::Resume() {
    flow::show(pauseGameMenu, false);
    flow::setTimeScale(*this, 1.0f);
    PauseGame = false;
}

void PauseMenu::LoadMenuAnim() {
    flow::show(pauseGameMenu, false);
    flow::setTimeScale(*this, 1.0f);
    PauseGame = false;
    flow::trigger(back, "backopenp");
    flow::trigger(icon, "iconopenp");
    flow::trigger(load, "loadopenp");
}

// Sets the time scale itself, so the menu gets normal time even when LoadMenuAnim was not called
// first.
void PauseMenu::LoadMenu() {
    flow::setTimeScale(*this, 1.0f);
    flow::loadNamed(*this, flow::kMenuScene);
}

PUSTOSH_REGISTER {
    reflect::type<PauseMenu>("PauseMenu", "state")
        .field("PauseGame", &PauseMenu::PauseGame)
        .field("pauseGameMenu", &PauseMenu::pauseGameMenu)
        .field("back", &PauseMenu::back)
        .field("icon", &PauseMenu::icon)
        .field("load", &PauseMenu::load)
        .op("Pause", &PauseMenu::Pause)
        .op("Resume", &PauseMenu::Resume)
        .op("LoadMenuAnim", &PauseMenu::LoadMenuAnim)
        .op("LoadMenu", &PauseMenu::LoadMenu);
}

}  // namespace pustosh
