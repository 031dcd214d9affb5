#pragma once
// Pause and the way back to the menu from a game scene. Pausing stops game time (time scale 0);
// every way out of the pause sets it back to 1 first, so the menu never starts paused.
#include "platform/anim/animator.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class PauseMenu : public Component {
  public:
    bool PauseGame = false;          // the game is paused
    Ref<GameObject> pauseGameMenu;   // the pause window
    Ref<Animator> back, icon, load;  // controllers of the loading transition

    void Pause();
    void Resume();
    void LoadMenuAnim();  // out of the pause into the loading transition toward the menu
    void LoadMenu();      // run when that transition ends
};

}  // namespace pustosh
