/*
 * Runs the menu scene's operations: showing and hiding windows, starting the loading transition,
 * loading a game scene and quitting. Window operations are data, one table row each, and
 * registration turns every row into an operation next to the handwritten ones. Starting a game
 * takes separate calls, first one that shows a loading screen and later one that loads the scene,
 * and nothing here chains them.
 */
#include "state/main_menu.hpp"

#include <functional>

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "state/scene_flow.hpp"

namespace pustosh {

void MainMenu::Playanim() {
    flow::trigger(back, "backmenu");
    flow::trigger(icon, "iconmenu");
    flow::trigger(load, "loadingmenu");
    flow::show(menu, false);
    flow::show(loading, true);
}

void MainMenu::PlaySouth() {
    flow::show(loadingsouth, true);
}
void MainMenu::PlayLabs() {
    flow::show(loadinglabs, true);
}

// The target is an offset from the current scene, so the scene order matters: offset 1 has to stay
// the open world and offset 2 the laboratories.
void MainMenu::PlayGameHardcore() {
    flow::loadRelative(*this, 1);
    flow::startPlay();
}

void MainMenu::PlayGameLabs() {
    flow::loadRelative(*this, 2);
    flow::startPlay();
}

// A row touches only its own window, so opening one does not close another. The update window has
// a closing row but no opening one. The array size is repeated in the header and must change with
// the rows.
const MainMenu::WindowOp MainMenu::kWindowOps[11] = {
    {"SinglePlayer", &MainMenu::singleplayer, true},
    {"SinglePlayerBack", &MainMenu::singleplayer, false},
    {"ShopOpen", &MainMenu::shop, true},
    {"ShopClose", &MainMenu::shop, false},
    {"QuestsOpen", &MainMenu::quests, true},
    {"QuestsClose", &MainMenu::quests, false},
    {"InventoryOpen", &MainMenu::inventory, true},
    {"InventoryClose", &MainMenu::inventory, false},
    {"OptionsOpen", &MainMenu::options, true},
    {"OptionsClose", &MainMenu::options, false},
    {"UpdClose", &MainMenu::update, false},
};
void MainMenu::ExitGame() {
    engine().quit();
}

PUSTOSH_REGISTER {
    auto t = reflect::type<MainMenu>("MainMenu", "state");
    t.field("back", &MainMenu::back)
        .field("icon", &MainMenu::icon)
        .field("load", &MainMenu::load)
        .field("hardopen", &MainMenu::hardopen)
        .field("menu", &MainMenu::menu)
        .field("loading", &MainMenu::loading)
        .field("singleplayer", &MainMenu::singleplayer)
        .field("shop", &MainMenu::shop)
        .field("inventory", &MainMenu::inventory)
        .field("options", &MainMenu::options)
        .field("quests", &MainMenu::quests)
        .field("update", &MainMenu::update)
        .field("loadingsouth", &MainMenu::loadingsouth)
        .field("loadinglabs", &MainMenu::loadinglabs)
        .op("Playanim", &MainMenu::Playanim)
        .op("PlaySouth", &MainMenu::PlaySouth)
        .op("PlayLabs", &MainMenu::PlayLabs)
        .op("PlayGameHardcore", &MainMenu::PlayGameHardcore)
        .op("PlayGameLabs", &MainMenu::PlayGameLabs)
        .op("ExitGame", &MainMenu::ExitGame);
    for (const MainMenu::WindowOp& w : MainMenu::kWindowOps)
        t.op(w.op, std::function<void(MainMenu&)>([w](MainMenu& m) { flow::show(m.*w.window, w.show); }));
}

}  // namespace pustosh
