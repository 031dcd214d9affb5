// Moving along the scene list: the list's order, every move's offset and the start-of-play flag,
// pause and the way back to the menu, the profile panel's writes and the area counter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/cloud_connection.hpp"
#include "platform/app/state_hash.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/services/player_options.hpp"
#include "platform/services/settings_store.hpp"
#include "player/player.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/menu.hpp"
#include "state/pause_menu.hpp"
#include "state/player_dispatch.hpp"
#include "state/shop_buy.hpp"
#include "state/small_windows.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// The settings store is a singleton, and Menu::watcher and CloudConnection::User are statics, so
// none of them ends with a test's engine. This fixture puts them back around each test, on top of
// the engine and registry resets that EngineTest does.
class SceneFlowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::instance().useMemory();
    }
    void TearDown() override {
        // Cleared before the engine goes down: the profile test's watcher holds a reference to a
        // vector local to the test body, and that vector is already destroyed when TearDown runs.
        // A write reported after that point would land in dead memory.
        Menu::watcher = nullptr;
        CloudConnection::User.reset();
        SettingsStore::instance().useMemory();
        EngineTest::TearDown();
    }
    // An empty scene under a list name, with one object carrying `type` (fields from `fields`).
    Component& standIn(const std::string& sceneName, const std::string& type,
                       const json& fields = json::object()) {
        // The scene gets only its list name, not its shipped contents. That is enough for the
        // moves under test, which depend on where the current scene stands in the list: Perexod
        // goes from "world" to "labs", but from "labs" to "labs2".
        engine->newScene(sceneName);
        GameObject& o = scene().createObject("Marker");
        Component* c = o.addComponent(type);
        EXPECT_NE(c, nullptr) << type;
        // Resolves every object or template reference to null, so `fields` is suited to plain
        // values such as the integer sceneindex. A field that names an object would be left
        // without its target.
        struct NoRefs : reflect::RefContext {
            GameObject* object(std::string_view) override { return nullptr; }
            std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
        } refs;
        // Fields are set before the object is brought to life, so that its creation steps already
        // see them. The returned reference is good only until the next scene replaces this one.
        for (auto& [k, v] : fields.items()) reflect::setField(*c, k, v, refs);
        scene().bringToLife(o);
        return *c;
    }
};

TEST_F(SceneFlowTest, TheListRunsTermsMenuWorldLabsAndTheDeeperLabs) {
    const auto& list = engine->data().sceneList();
    ASSERT_GE(list.size(), 5u);
    // Only the first five entries are pinned, so scenes may be added after "labs2" without
    // touching this test. Changing the order within the five would shift the targets of the moves
    // below.
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 5),
              (std::vector<std::string>{"terms", "Menu", "world", "labs", "labs2"}));
}

TEST_F(SceneFlowTest, EveryMoveLoadsItsSceneAndOnlyPlayStartsSetTheFlag) {
    struct Case {
        const char* from;
        const char* type;
        json fields;
        const char* op;
        const char* to;
        bool flag;
    };
    // The list positions are terms 0, Menu 1, world 2, labs 3 and labs2 4. For nextscene,
    // sceneindex is an offset from the current scene: from Menu, 1 + 1 = 2 gives "world", and from
    // labs, 3 + 0 = 3 gives "labs" again.
    const Case cases[] = {
        {"terms", "PPterms", json::object(), "PPgo", "Menu", false},
        {"Menu", "MainMenu", json::object(), "PlayGameHardcore", "world", true},
        {"Menu", "MainMenu", json::object(), "PlayGameLabs", "labs", true},
        {"world", "Perexod", json::object(), "PerexodLoka", "labs", false},
        {"labs", "Perexod", json::object(), "PerexodLoka", "labs2", false},
        {"Menu", "nextscene", {{"sceneindex", 1}}, "PlayGame", "world", true},
        {"labs", "nextscene", {{"sceneindex", 0}}, "PlayGame", "labs", true},  // reloads, still sets it
        {"labs", "RestartLevel", json::object(), "Restart", "labs", false},
        {"labs", "PauseMenu", json::object(), "LoadMenu", "Menu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.type + "." + c.op);
        // The flag is static and would keep the true of an earlier case, so it is lowered first.
        // Otherwise the RestartLevel case, which follows two play starts, could not show that it
        // leaves the flag alone.
        PlayerDispatch::canexchangeinfowithcloud = false;
        reflect::callOperation(standIn(c.from, c.type, c.fields), c.op);
        EXPECT_EQ(scene().name(), c.from) << "scenes load at the end of the frame";
        engine->frame(0.02f);
        EXPECT_EQ(scene().name(), c.to);
        EXPECT_EQ(scene().find("Marker"), nullptr) << "the scene was loaded anew";
        EXPECT_GT(scene().objectCount(), 1u);
        EXPECT_EQ(PlayerDispatch::canexchangeinfowithcloud, c.flag);
    }
}

TEST_F(SceneFlowTest, AcceptedTermsMakeLaterRunsStartAtTheMenu) {
    const std::vector<std::string> list = {"terms", "Menu", "world"};
    EXPECT_EQ(startScene(list, SettingsStore::instance()), "terms");
    // No frame runs between this call and the next startScene, so PPgo has to record the
    // acceptance in the settings store at once, not when the scene changes.
    reflect::callOperation(standIn("terms", "PPterms"), "PPgo");
    EXPECT_EQ(startScene(list, SettingsStore::instance()), "Menu");
    EXPECT_EQ(startScene({"terms", "world"}, SettingsStore::instance()), "terms") << "no menu in that list";
    EXPECT_EQ(startScene({}, SettingsStore::instance()), "");
}

// --- pause ------------------------------------------------------------------------------------

class PauseTest : public SceneFlowTest {
  protected:
    // Both helpers look their object up on each call, because a scene load replaces it. They need
    // a loaded scene that has a "PauseMenu" object and an object tagged "Player".
    PauseMenu& pause() { return *scene().find("PauseMenu")->getComponent<PauseMenu>(); }
    Player& player() { return *scene().findWithTag("Player")->getComponent<Player>(); }
    // A delayed call pending across the pause: a window that closes itself after 4 s.
    GameObject& selfClosing() {
        GameObject& o = scene().createObject("Closer");
        scene().createObject("Window", &o);
        auto* f = static_cast<FirstLoad*>(o.addComponent("FirstLoad"));
        // The window is assigned before the object is brought to life, so FirstLoad has its target
        // by the time its creation steps run.
        f->loadingwindow = o.findChild("Window");
        scene().bringToLife(o);
        return o;
    }
};

TEST_F(PauseTest, PauseFreezesTimeDelayedCallsAndDrainsAndResumesExactly) {
    // Two runs of the open world, one paused for 200 frames after 60: after the same frames of
    // play both are the same state.
    auto run = [&](bool withPause) {
        // A fresh engine each time: the same seed, the same draws.
        engine.reset();
        // Repeats the fixture's own teardown and setup in the same order: the old engine goes
        // first, then the statics are reset, then a new engine is built. Statics left over from
        // the first run would make the second one differ for reasons other than the pause.
        reflect::Registry::instance().resetStatics();
        engine = std::make_unique<Engine>(EngineConfig{defaultDataDir(), 1, true});
        engine->data().loadManifest();
        engine->loadSceneNow("world");
        GameObject& closer = selfClosing();
        frames(5);
        player().Radfill = 0.5f;  // radiation drains health every frame
        player().hungerfill = 0.5f;
        // With the first 5 frames this makes 60 frames, or 1.2 s of play. Health and hunger are
        // changing by now, so finding them unchanged during the pause means something.
        frames(55);
        if (withPause) {
            pause().Pause();
            EXPECT_EQ(engine->timeScale, 0.0f);
            EXPECT_TRUE(pause().PauseGame);
            EXPECT_TRUE(scene().find("PauseMenu/Window")->activeSelf());
            const double t = scene().time();
            const float hp = player().Healthfill, hunger = player().hungerfill;
            // Taken after Pause(), so the opened pause window is already part of the baseline and
            // the 200 frames must add nothing to it.
            const auto hash = stateHash(scene());
            frames(200);  // four seconds of wall time: the closer's call would have come due
            EXPECT_EQ(scene().time(), t);
            EXPECT_EQ(player().Healthfill, hp);
            EXPECT_EQ(player().hungerfill, hunger);
            EXPECT_EQ(engine->fixedStepsRun(), 0);
            EXPECT_TRUE(closer.findChild("Window")->activeSelf());
            EXPECT_EQ(stateHash(scene()), hash);
            pause().Resume();
            EXPECT_EQ(engine->timeScale, 1.0f);
            EXPECT_FALSE(pause().PauseGame);
            EXPECT_FALSE(scene().find("PauseMenu/Window")->activeSelf());
        }
        // Only played frames count towards the delayed call: 60 + 130 = 190 frames of 0.02 s are
        // 3.8 s, and the 20 that follow make 4.2 s. The two checks therefore stand on either side
        // of the 4 s mark, in the paused run as well as in the plain one.
        frames(130);  // 3.7 s of play since the closer was made: still open
        EXPECT_TRUE(closer.findChild("Window")->activeSelf());
        frames(20);  // past 4 s
        EXPECT_FALSE(closer.findChild("Window")->activeSelf());
        return stateHash(scene());
    };
    // The run without a pause is the reference. Equal hashes mean that pausing and resuming left
    // no trace in the scene state, beyond the few values checked one by one above.
    const auto plain = run(false);
    const auto paused = run(true);
    EXPECT_EQ(plain, paused);
}

TEST_F(PauseTest, EscapeOrStartPausesAndResumesAndTheIIButtonPauses) {
    engine->loadSceneNow("world");
    frames(3);
    // One frame with the action down and one with it up, so that the next tap counts as a new
    // press and not as a key still held. The second tap also shows that input is handled while the
    // time scale is 0.
    auto tap = [&] {
        engine->input().setAction("pause", true);
        engine->frame(0.02f);
        engine->input().setAction("pause", false);
        engine->frame(0.02f);
    };
    tap();
    EXPECT_TRUE(pause().PauseGame);
    EXPECT_EQ(engine->timeScale, 0.0f);
    tap();
    EXPECT_FALSE(pause().PauseGame);
    EXPECT_EQ(engine->timeScale, 1.0f);
    auto* ii = scene().find("PlayerRig/HUD/Pause")->getComponent<Button>();
    ii->press();
    ii->release(true);
    EXPECT_TRUE(pause().PauseGame);
}

TEST_F(PauseTest, ReturnToTheMenuFromThePauseRunsTheMenuAtNormalSpeed) {
    engine->loadSceneNow("labs");
    frames(3);
    pause().Pause();
    frames(10);
    pause().LoadMenuAnim();
    // No frame has run since the call, so LoadMenuAnim itself must restore the time scale, clear
    // the pause mark and hide the window, ahead of the scene change.
    EXPECT_EQ(engine->timeScale, 1.0f);
    EXPECT_FALSE(pause().PauseGame);
    EXPECT_FALSE(scene().find("PauseMenu/Window")->activeSelf());
    seconds(2.0f);  // the transition ends by loading the menu
    EXPECT_EQ(scene().name(), "Menu");
    // The time scale belongs to the engine and not to the scene, so a 0 left by the pause would
    // follow into the menu and freeze it. The advancing scene time below confirms that the menu
    // really runs.
    EXPECT_EQ(engine->timeScale, 1.0f);
    const double t = scene().time();
    frames(10);
    EXPECT_GT(scene().time(), t);
}

// --- the profile panel -----------------------------------------------------------------------

TEST_F(SceneFlowTest, ProfilePanelWritesNothingBeforePlayAndEverythingAtEachLaterOpening) {
    std::vector<Menu::ProfileWrite> writes;
    Menu::watcher = [&](const Menu::ProfileWrite& w) { writes.push_back(w); };
    CloudConnection::User = AuthUser{"uid-7", "s@example.org", "Сталкер"};

    engine->loadSceneNow("Menu");
    frames(2);
    seconds(0.5f);  // the profile load of the signed-in account has ended
    // The values are set only once the account's profile load is over, so that the load cannot
    // replace them. They differ from each other, which lets the argument checks below catch
    // swapped positions.
    PlayerDispatch::exp = 120;
    PlayerDispatch::money = 300;
    PlayerDispatch::bolt = 4;
    PlayerDispatch::coins = 7;
    ShopBuy::aksufirebool = true;
    ShopBuy::militarybool = true;
    KillDispatch::enemies = 9;
    KillDispatch::bloodsuckers = 2;
    GameObject* panel = scene().find("Canvas/MainWindow/Profile");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(scene().find("Canvas/MainWindow/Profile/Nick")->getComponent<Text>()->text, "Сталкер");
    EXPECT_TRUE(writes.empty()) << "before the first start of play nothing is written";
    // An opening is a change from hidden to shown, so the panel is hidden first; showing a panel
    // that is already shown would not count as one.
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_TRUE(writes.empty());

    // Raised by hand here; in play the start operations of the menu and of nextscene raise it, as
    // the table of moves above checks.
    PlayerDispatch::canexchangeinfowithcloud = true;
    const std::vector<std::string> order = {"UpdateDataAccount", "UpdateDataKills", "UpdateDataArts"};
    for (int opening = 1; opening <= 2; ++opening) {
        writes.clear();
        panel->setActive(false);
        panel->setActive(true);
        ASSERT_EQ(writes.size(), 3u) << "opening " << opening;
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(writes[i].entry, order[i]);
    }
    // Argument order is part of what is checked: nickname, experience 120, money 300, bolts 4,
    // coins 7, account id, then twelve booleans. Exactly two of those are true, the first and the
    // eleventh, for the two shop flags set above.
    EXPECT_EQ(writes[0].args,
              json::parse(R"(["Сталкер", 120, 300, 4, 7, "uid-7", true, false, false, false, false,
                                             false, false, false, false, false, true, false])"));
    // The 9 enemies come first and the 2 bloodsuckers fourth, with the account id last. The
    // artifact write below has nine counters, all still 0, before the id.
    EXPECT_EQ(writes[1].args, json::parse(R"([9, 0, 0, 2, "uid-7"])"));
    EXPECT_EQ(writes[2].args, json::parse(R"([0, 0, 0, 0, 0, 0, 0, 0, 0, "uid-7"])"));

    // A menu loaded after play writes as it opens; the shop's save comes one second later.
    writes.clear();
    engine->loadSceneNow("Menu");
    frames(1);  // the menu's canvas is shown at its creation step
    EXPECT_EQ(writes.size(), 3u);
    writes.clear();
    // Looked up again because the earlier pointer belonged to the menu scene that has just been
    // replaced.
    panel = scene().find("Canvas/MainWindow/Profile");
    Component* menu = panel->getComponent<Menu>();
    reflect::callOperation(*menu, "UpdateDataShop");
    // The delay is bracketed: nothing after 0.9 s and exactly one write after 1.1 s.
    seconds(0.9f);
    EXPECT_TRUE(writes.empty());
    seconds(0.2f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].entry, "UpdateDataAccount");
    writes.clear();
    // Unlike the shop save, these two write within the call, with no frame in between.
    // UpdateDataNew puts the account id in the middle, followed by money, bolts and coins, and
    // carries no experience; UpdateBolt sends just the bolts and the id.
    reflect::callOperation(*menu, "UpdateDataNew");
    reflect::callOperation(*menu, "UpdateBolt");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].args,
              json::parse(R"([false, false, false, false, false, false, "uid-7", 300, 4, 7])"));
    EXPECT_EQ(writes[1].args, json::parse(R"([4, "uid-7"])"));
}

// --- small helpers ---------------------------------------------------------------------------

TEST_F(SceneFlowTest, AnAreaEnteredByTwoPlayerCollidersStaysShownUntilBothLeave) {
    engine->newScene("test");
    GameObject& area = scene().createObject("Area");
    GameObject& shown = scene().createObject("Shown", &area);
    auto* loc = static_cast<LocationOpt*>(area.addComponent("LocationOpt"));
    loc->location = &shown;
    GameObject& p = scene().createObject("P");
    p.setTag("Player");
    auto* a = static_cast<Collider*>(p.addComponent("BoxCollider2D"));
    auto* b = static_cast<Collider*>(p.addComponent("CircleCollider2D"));
    GameObject& other = scene().createObject("Other");
    auto* o = static_cast<Collider*>(other.addComponent("BoxCollider2D"));
    scene().bringToLife({&area, &p, &other});
    struct Step {
        Collider* c;
        bool enter;
        bool shownAfter;
    };
    // The number of player colliders inside goes 0, 1, 2, 1, 1, 0, and the area is shown while it
    // is above 0. The untagged object's exit comes when one player collider is left: if it were
    // counted, the area would vanish a step too early.
    const Step steps[] = {{o, true, false}, {a, true, true},  {b, true, true},
                          {a, false, true}, {o, false, true}, {b, false, false}};
    frames(1);
    for (const Step& s : steps) {
        // The trigger handlers are called directly, so the objects' positions play no part. The
        // frame after each call gives the component its update before visibility is read.
        s.enter ? loc->onTriggerEnter(*s.c) : loc->onTriggerExit(*s.c);
        frames(1);
        EXPECT_EQ(shown.activeSelf(), s.shownAfter) << "x = " << loc->x;
    }
}

}  // namespace
}  // namespace pustosh::test
