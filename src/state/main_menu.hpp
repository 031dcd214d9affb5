#pragma once
// The menu scene's window switcher: opens and closes its windows, plays the loading transition
// and, when the transition ends, starts play in the open world or the laboratories.
#include "platform/anim/animator.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class MainMenu : public Component {
  public:
    // Controllers of the loading transition.
    Ref<Animator> back, icon, load;
    Ref<Animator> hardopen;  // kept for the scene; nothing plays it
    // Windows.
    Ref<GameObject> menu, loading, singleplayer, shop, inventory, options, quests, update;
    // Loading screens of the open world and of the laboratories.
    Ref<GameObject> loadingsouth, loadinglabs;

    void Playanim();
    void PlaySouth();
    void PlayLabs();
    void PlayGameHardcore();  // the scene after the menu (the open world)
    void PlayGameLabs();      // two after the menu (the laboratories)
    void ExitGame();
    // The window operations (`SinglePlayer`, `SinglePlayerBack`, `ShopOpen`, `ShopClose`,
    // `QuestsOpen`, `QuestsClose`, `InventoryOpen`, `InventoryClose`, `OptionsOpen`,
    // `OptionsClose`, `UpdClose`) each show or hide one window; they are registered from one table.
    struct WindowOp {
        const char* op;
        Ref<GameObject> MainMenu::*window;
        bool show;
    };
    static const WindowOp kWindowOps[11];
};

}  // namespace pustosh
