// Rewarded adverts: each of the four rewards is granted once, and only for an advert of our
// placement watched to the end (never for a skipped, unfinished or failed one); the buttons'
// cool-downs; initialisation once per run with the settings' identifiers; and the local advert
// screen end to end: count down, completion, skip, close, a second show refused, removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/account.hpp"
#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/services/advert_screen.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/scripted_ads.hpp"
#include "platform/services/services.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "progression/booster.hpp"
#include "state/menu.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"
#include "tools/ads.hpp"
#include "tools/ads_in_game.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

// An outcome the advert service can report for a show.
enum class Outcome { Completed, Skipped, Unknown, Failed, OtherPlacement };

// Both advert components live in one scene and share the engine's one advert service. Call start()
// first in each test: it fills the pointers that the helpers below dereference without a check.
class AdsTest : public EngineTest {
  protected:
    ScriptedAdService* ads = nullptr;  // null: the local service
    Ads* menuAds = nullptr;
    AdsInGame* gameAds = nullptr;
    GameObject* player = nullptr;
    // Filled by the watcher in the order the writes happen, so back() is the latest. Nothing
    // clears it, so it keeps growing when a test runs SetUp() again.
    std::vector<Menu::ProfileWrite> writes;
    int money0 = 0, rounds0 = 0;  // before the request

    // The settings go to memory before start() is called, so a test can set values in between and
    // the components read them when the scene loads.
    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::instance().useMemory();
        Menu::watcher = [this](const Menu::ProfileWrite& w) { writes.push_back(w); };
    }
    void TearDown() override {
        // The watcher is static while its lambda holds `this`, so it has to go before the fixture
        // does. Left in place, a later write would push into a destroyed vector.
        Menu::watcher = nullptr;
        SettingsStore::instance().useMemory();
        EngineTest::TearDown();
    }
    void start(bool scripted) {
        // The scripted service goes in before the scene is loaded, because the components
        // initialise the service and load their adverts within the two frames below.
        ads = scripted ? &engine->services().useScriptedAds() : nullptr;
        loadFixture("tools/ads.json");
        frames(2);
        menuAds = scene().find("MenuAds")->getComponent<Ads>();
        gameAds = scene().find("GameAds")->getComponent<AdsInGame>();
        player = scene().find("PlayerRig/Player");
    }
    bool shown(const char* path) { return scene().find(path)->activeSelf(); }
    int money() { return player->getComponent<Player>()->money; }
    int m4Rounds() { return player->getComponent<AmmoCount>()->mkaammo; }
    bool mercSuit() { return player->getComponent<ArmorChanger>()->worn(suitByCode("ME")); }
    bool m4Custom() { return player->getComponent<WeaponChange>()->carried() == gunBySelect("MFC"); }
    // Ends the advert now showing in the scripted service, so it needs start(true); with the local
    // service `ads` is null. OtherPlacement goes round the service: both components are told
    // directly that a foreign placement was completed, which leaves the placement name as the only
    // ground for refusing the reward. The pending show is not ended by this, yet the next request
    // is still expected to reach the service.
    void end(Outcome o) {
        switch (o) {
            case Outcome::Completed:
                ads->finish(AdCompletion::Completed);
                break;
            case Outcome::Skipped:
                ads->finish(AdCompletion::Skipped);
                break;
            case Outcome::Unknown:
                ads->finish(AdCompletion::Unknown);
                break;
            case Outcome::Failed:
                ads->failShow();
                break;
            case Outcome::OtherPlacement:
                menuAds->onShowComplete("Interstitial_Android", AdCompletion::Completed);
                gameAds->onShowComplete("Interstitial_Android", AdCompletion::Completed);
                break;
        }
        frames(1);
    }
};

TEST_F(AdsTest, EachRewardIsGrantedOnceAndOnlyForAnAdvertWatchedToTheEnd) {
    // The lambdas capture `this`, not the components, because start() runs again for every reward
    // and replaces menuAds, gameAds and player. money0 and rounds0 are likewise read at the time
    // of the call.
    struct Request {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> granted;  // the reward is there (and only once)
        const char* button;             // hidden by a grant
    } requests[] = {
        {"bolt", [this] { menuAds->RewardedShow(); }, [] { return PlayerDispatch::bolt == 3 + 1; },
         "MenuAds/BoltButton"},
        {"booster", [this] { menuAds->RewardedShowBoost(); },
         [this] {
             // The booster has no amount to compare, so three signs must agree: the static flag,
             // the owned mark in the menu and the account's own flag.
             return Booster::expbooster && shown("MenuAds/BoostOwned") &&
                    scene().find("GameController")->getComponent<Account>()->_expx;
         },
         "MenuAds/BoostButton"},
        {"cash", [this] { gameAds->RewardedShow(); }, [this] { return money() == money0 + 100; },
         "GameAds/CashButton"},
        {"suit", [this] { gameAds->RewardedArmorShow(); },
         [this] { return mercSuit() && m4Custom() && m4Rounds() == rounds0 + 60; }, "GameAds/ArmorButton"},
    };
    // Per reward: every outcome that grants nothing, each for its own show, then a completed one.
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        // Each reward gets a fresh engine, so one grant cannot hide or imitate another. The
        // framework's own SetUp() and TearDown() surround the whole body, so a TearDown() followed
        // by a SetUp() here keeps the pairs balanced.
        TearDown();
        SetUp();
        start(true);
        // Starting from 3 tells adding one from setting to one: a single grant gives 4, a double
        // one 5. The bolt row of the table relies on this same 3.
        PlayerDispatch::bolt = 3;
        money0 = money();
        rounds0 = m4Rounds();
        size_t shows = 0;
        // Completed must stay last. The four outcomes before it compare with the untouched
        // starting values and need the button still visible, and a grant changes both.
        for (Outcome o : {Outcome::Skipped, Outcome::Unknown, Outcome::Failed, Outcome::OtherPlacement,
                          Outcome::Completed}) {
            SCOPED_TRACE(static_cast<int>(o));
            r.ask();
            frames(1);
            ASSERT_EQ(ads->shows.size(), ++shows);
            EXPECT_EQ(ads->shows.back(), "Rewarded_Android");
            // Counted after the show has begun and before it ends, so the comparison below sees
            // only the loads caused by the ending.
            const size_t loads = ads->loads.size();
            end(o);
            const bool completed = o == Outcome::Completed;
            EXPECT_EQ(r.granted(), completed);
            EXPECT_EQ(shown(r.button), !completed) << "only a grant hides the button";
            EXPECT_EQ(ads->loads.size(), loads + (completed ? 1 : 0)) << "loaded again after a grant";
            if (!completed) {
                // All the rewards are checked, not just the one asked for, so a component that
                // grants the wrong reward is caught too. This matters most for OtherPlacement,
                // which is reported to both components.
                EXPECT_EQ(PlayerDispatch::bolt, 3);
                EXPECT_FALSE(Booster::expbooster);
                EXPECT_EQ(money(), money0);
                EXPECT_FALSE(mercSuit());
                EXPECT_EQ(m4Rounds(), rounds0);
            }
        }
        frames(10);
        EXPECT_TRUE(r.granted()) << "granted once: still exactly the one reward";
    }
}

TEST_F(AdsTest, TheBoltIsSavedAndEachButtonComesBackAfterItsCoolDown) {
    start(true);
    menuAds->RewardedShow();
    frames(1);
    end(Outcome::Completed);
    ASSERT_EQ(PlayerDispatch::bolt, 1);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().entry, "UpdateDataBolt");
    EXPECT_EQ(writes.back().args[0], 1) << "the new bolt count is saved";

    // The adverts run one after another, each ended before the next is asked for. The suit advert
    // comes before the cash one, so its 60 s cool-down starts a few frames ahead of the 5 s one.
    gameAds->RewardedArmorShow();
    frames(1);
    end(Outcome::Completed);
    gameAds->RewardedShow();
    frames(1);
    end(Outcome::Completed);
    menuAds->RewardedShowBoost();
    frames(1);
    end(Outcome::Completed);
    EXPECT_EQ(PlayerDispatch::bolt, 1) << "the booster advert gives no bolt";
    EXPECT_EQ(writes.back().entry, "UpdateDataBolt") << "but saves the bolts too";

    for (const char* b :
         {"MenuAds/BoltButton", "MenuAds/BoostButton", "GameAds/CashButton", "GameAds/ArmorButton"})
        EXPECT_FALSE(shown(b)) << b;
    // Times add up from the last advert: 4.8 s is short of the cash button's 5 s, and 5.2 s is
    // past it. The bolt advert ended several frames earlier, so its button is nearer its return
    // and is checked only at 5.2 s.
    seconds(4.8f);
    EXPECT_FALSE(shown("GameAds/CashButton"));
    seconds(0.4f);
    EXPECT_TRUE(shown("MenuAds/BoltButton")) << "back after 5 s";
    EXPECT_TRUE(shown("GameAds/CashButton"));
    EXPECT_FALSE(shown("GameAds/ArmorButton"));
    // 5.2 + 54 = 59.2 s, which leaves 0.8 s for the few frames since the suit advert ended; one
    // more second makes 60.2 s.
    seconds(54.0f, 0.25f);
    EXPECT_FALSE(shown("GameAds/ArmorButton")) << "not before 60 s";
    seconds(1.0f, 0.25f);
    EXPECT_TRUE(shown("GameAds/ArmorButton")) << "back after 60 s";
    seconds(30.0f, 0.25f);
    EXPECT_FALSE(shown("MenuAds/BoostButton")) << "the booster is owned for good";
    EXPECT_TRUE(shown("MenuAds/BoostOwned"));
}

TEST_F(AdsTest, TheServiceIsInitialisedOncePerRunWithTheIdentifiersOfTheSettings) {
    // The identifiers have to be stored before start(), as the service is initialised while the
    // scene loads and is not initialised again.
    SettingsStore::instance().set("ads_android_game_id", "5550001");
    SettingsStore::instance().set("ads_ios_game_id", "5550002");
    SettingsStore::instance().set("ads_test_mode", "0");
    start(true);
    ASSERT_EQ(ads->inits.size(), 1u) << "the second component finds the service initialised";
    EXPECT_EQ(ads->inits[0].gameId, "5550001") << "not running on the iPhone";
    EXPECT_FALSE(ads->inits[0].testMode);
    EXPECT_EQ(menuAds->_gameId, "5550001");
    // Two loads for one initialisation: each of the two components loads the rewarded placement
    // for itself.
    EXPECT_EQ(ads->loads, (std::vector<std::string>{"Rewarded_Android", "Rewarded_Android"}));
    // A later scene's components only load.
    loadFixture("tools/ads.json");
    frames(2);
    // The service belongs to the engine and outlives the scene, so the new components find it
    // ready and only add their two loads: 2 + 2 = 4.
    EXPECT_EQ(ads->inits.size(), 1u);
    EXPECT_EQ(ads->loads.size(), 4u);
}

TEST_F(AdsTest, TheLocalAdvertCountsDownThenGrantsOnceAndClosesWhileASkipGrantsNothing) {
    start(false);
    money0 = money();
    // The cast holds only because start(false) leaves the local service in place; after
    // start(true) it would be the wrong type.
    auto& local = static_cast<LocalAdService&>(engine->services().ads());
    ASSERT_TRUE(local.isInitialized());
    EXPECT_TRUE(local.testMode()) << "test mode unless a setting says otherwise";
    menuAds->RewardedShow();
    frames(1);
    GameObject* screen = scene().find("AdvertScreen");
    ASSERT_NE(screen, nullptr);
    auto* advert = screen->getComponent<AdvertScreen>();
    EXPECT_TRUE(scene().find("AdvertScreen/TestBadge")->activeSelf());
    EXPECT_EQ(advert->countdown->text, "Награда через 5 с");
    EXPECT_TRUE(scene().find("AdvertScreen/Skip")->activeSelf());
    EXPECT_FALSE(scene().find("AdvertScreen/Close")->activeSelf());
    // A second request while it shows is refused; nothing is granted for it.
    gameAds->RewardedShow();
    frames(1);
    // About 4.5 s have passed here and 5.1 s after the next step, on either side of the advert's 5
    // s.
    seconds(4.5f);
    EXPECT_EQ(PlayerDispatch::bolt, 0) << "not before the end";
    seconds(0.6f);
    EXPECT_EQ(PlayerDispatch::bolt, 1);
    EXPECT_EQ(money(), money0) << "the refused cash request";
    EXPECT_EQ(advert->countdown->text, "Награда получена");
    EXPECT_TRUE(scene().find("AdvertScreen/Close")->activeSelf());
    EXPECT_FALSE(scene().find("AdvertScreen/Skip")->activeSelf());
    // Ten seconds is twice the advert's length, so a count down that ran on or started again would
    // have granted a second bolt.
    seconds(10.0f);
    EXPECT_EQ(PlayerDispatch::bolt, 1) << "granted once";
    // A press followed by a release goes through the button itself, so its link to the close
    // operation is tested as well. The screen is gone afterwards, and `advert` must not be used
    // from here on.
    scene().find("AdvertScreen/Close")->getComponent<Button>()->press();
    scene().find("AdvertScreen/Close")->getComponent<Button>()->release();
    frames(1);
    EXPECT_EQ(scene().find("AdvertScreen"), nullptr);
    EXPECT_EQ(PlayerDispatch::bolt, 1);

    // The cash advert skipped half-way: nothing, the button stays; the next one can be shown.
    gameAds->RewardedShow();
    frames(1);
    seconds(2.0f);
    reflect::callOperation(*scene().find("AdvertScreen")->getComponent("AdvertScreen"), "Skip");
    frames(1);
    EXPECT_EQ(scene().find("AdvertScreen"), nullptr);
    // Longer than a whole advert: a count down still running after the skip would have paid out by
    // now.
    seconds(6.0f);
    EXPECT_EQ(money(), money0);
    EXPECT_TRUE(shown("GameAds/CashButton"));
    // Closed before the end is skipped too; removed (a scene load) is a failed show. Neither grants,
    // and the service is free for the next advert.
    gameAds->RewardedShow();
    frames(1);
    reflect::callOperation(*scene().find("AdvertScreen")->getComponent("AdvertScreen"), "Close");
    frames(1);
    gameAds->RewardedShow();
    frames(1);
    // Destroyed without Skip or Close, so the service has to notice the loss itself. If it still
    // counted as showing, the next request would be refused like the one made during the first
    // advert.
    scene().destroy(scene().find("AdvertScreen"));
    frames(1);
    EXPECT_FALSE(local.showing());
    seconds(6.0f);
    EXPECT_EQ(money(), money0);
    gameAds->RewardedShow();
    seconds(5.2f);
    // Exactly one reward of 100 although this is the fifth cash request: the refused, skipped,
    // closed and removed ones left nothing pending.
    EXPECT_EQ(money(), money0 + 100);
}

TEST_F(AdsTest, ALocalLoadWithoutFillOrAShowBeforeInitialisationGrantsNothing) {
    SettingsStore::instance().set("ads_no_fill", "1");
    MemoryLog* log = nullptr;
    {
        // The services take ownership of the log, and the raw pointer is kept only to read it. It
        // is installed before start() because the messages counted below come from the loads made
        // there.
        auto l = std::make_unique<MemoryLog>();
        log = l.get();
        engine->services().setLog(std::move(l));
    }
    start(false);
    EXPECT_EQ(
        log->count(
            "Error showing Ad Unit Rewarded_Android: no fill - no advert to show (setting ads_no_fill)"),
        2);
    // The show is asked for although nothing was loaded. Waiting 6 s, more than a full advert,
    // rules out a late screen or a late bolt.
    menuAds->RewardedShow();
    seconds(6.0f);
    EXPECT_EQ(scene().find("AdvertScreen"), nullptr);
    EXPECT_EQ(PlayerDispatch::bolt, 0);
    EXPECT_TRUE(shown("MenuAds/BoltButton"));
    EXPECT_EQ(log->count(
                  "Ad show failed: Rewarded_Android: not ready - placement 'Rewarded_Android' is not loaded"),
              1);
}

}  // namespace
}  // namespace pustosh::test
