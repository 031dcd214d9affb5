// Artifacts: an artifact picked up once is counted once and removed (the one the player stands
// at), its take control shown only while the player is at it; artifacts vanish after 540 s; the
// spawner's timer; the artifact book's states, claims (reward once, count kept), the Merc offer
// and lock, and the profile write waiting for the load of the flags.
#include <gtest/gtest.h>

#include "../account/account_support.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "progression/art_dispatch.hpp"
#include "progression/art_pickups.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Builds small scenes from JSON, moves game time forward and then compares scene objects, static
// counters and stored account values with what is expected. The first fixture loads a floor, a
// player and the take controls, and works through the button as a player would. The second builds
// the quest book beside a test account, since claims pay into balances that are also stored under
// the user's key. The counts and claim flags are static and the book reads the counts when it is
// created, so its tests set the counts first and call create() after.
class Artifacts : public EngineTest {
  protected:
    // The player standing on a floor at x 0, the controls, artifacts of kind 1 at the given x.
    void world(std::initializer_list<float> xs) {
        // The floor is 1 high and centred at -0.5, so its top is at y 0; the 2 high capsule
        // centred at y 1 just reaches it. The body is kinematic, so the player stays where a test
        // puts it.
        json doc = json::parse(R"({"objects": [
            {"name": "Floor", "tag": "Zemlya", "layer": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [200, 1]}]},
            {"name": "Player", "tag": "Player", "layer": "Player", "position": [0, 1],
             "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"}, {"type": "CapsuleCollider2D", "size": [0.7, 2]}]},
            {"template": "progression/artifact_controls", "name": "ArtifactControls"}
        ]})");
        int i = 0;
        // Names follow the order of the list, not the distance: world({30, 0.3}) makes Art0 at 30
        // and Art1 at 0.3.
        for (float x : xs)
            doc["objects"].push_back({{"template", "progression/artifact1"},
                                      {"name", "Art" + std::to_string(i++)},
                                      {"position", {x, 1}}});
        load(doc);
        frames(2);
    }
    GameObject* takeButton() { return scene().find("ArtifactControls/Take1/Button"); }
    void take() {
        auto* b = takeButton()->getComponent<Button>();
        b->press();
        b->release();
    }
};

TEST_F(Artifacts, OnePickedUpIsCountedOnceAndItIsTheOneRemoved) {
    world({30.0f, 0.3f});  // the first in the scene is far away; the player stands at the second
    ASSERT_TRUE(takeButton()->activeSelf());
    take();
    frames(2);
    EXPECT_EQ(ArtDipatch::art1, 1);
    // The removed object must be the one in reach. Taking the first artifact found in the scene
    // would remove Art0 and still give the right count, so both names are checked.
    EXPECT_EQ(scene().find("Art1"), nullptr);
    EXPECT_NE(scene().find("Art0"), nullptr);
    EXPECT_FALSE(takeButton()->activeSelf());
    EXPECT_TRUE(scene().find("ArtifactControls/Notice")->activeSelf());
    // Nothing left to take here: the control is gone, a press counts nothing.
    take();
    EXPECT_EQ(ArtDipatch::art1, 1);
    seconds(3.1f);
    EXPECT_FALSE(scene().find("ArtifactControls/Notice")->activeSelf());
}

TEST_F(Artifacts, TheControlShowsOnlyWhileThePlayerIsAtTheArtifact) {
    world({5.0f});
    EXPECT_FALSE(takeButton()->activeSelf());
    // Moves the player to 0.2 from the artifact at 5; the frames after it let the control react to
    // the new position.
    scene().find("Player")->transform().setPosition({5.2f, 1, 0});
    frames(2);
    EXPECT_TRUE(takeButton()->activeSelf());
    scene().find("Player")->transform().setPosition({-5, 1, 0});
    frames(2);
    EXPECT_FALSE(takeButton()->activeSelf());
}

TEST_F(Artifacts, AnArtifactLeftLyingIsGoneAfterNineMinutes) {
    world({40.0f});
    // Together with the two frames run by world(), the two waits bracket the lifetime: the
    // artifact is still there just past 539 s and gone by about 540.5 s.
    seconds(539.0f, 0.25f);
    EXPECT_NE(scene().find("Art0"), nullptr);
    seconds(1.5f, 0.25f);
    EXPECT_EQ(scene().find("Art0"), nullptr);
}

TEST_F(Artifacts, SpawnerMakesOnItsTimerUnlessThePlayerIsNear) {
    struct Case {
        float start;
        bool near;
        int afterFirstFrame, afterTwelveSeconds;
    };
    // With an interval of 5 s, a timer starting at 0 spawns at about 0, 5 and 10 s, giving 3
    // within 12 s. Starting at 3 it spawns at about 3 and 8 s, giving 2, as the next would come at
    // 13 s. A near player holds back even the spawn that is already due.
    const Case cases[] = {{0.0f, false, 1, 3}, {3.0f, false, 0, 2}, {0.0f, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.near ? " near" : ""));
        json doc = json::parse(R"({"objects": [
            {"name": "Spawner", "components": [{"type": "ArtSpawner", "art1": "progression/artifact3",
              "starttimebtwspawn": 5, "spawnpoint": "Spawner/Point"}], "children": [{"name": "Point", "position": [2, 1]}]}]})");
        doc["objects"][0]["components"][0]["timeBtwspawn"] = c.start;
        doc["objects"][0]["components"][0]["isplayernear"] = c.near;
        load(doc);
        frames(1);
        EXPECT_EQ(scene().findAllWithTag("Artifact").size(), static_cast<size_t>(c.afterFirstFrame));
        seconds(11.9f);
        EXPECT_EQ(scene().findAllWithTag("Artifact").size(), static_cast<size_t>(c.afterTwelveSeconds));
    }
}

// Drives the book page against the test account and replaces it whenever a test needs the counts
// read again.
class ArtBook : public AccountTest {
  protected:
    ArtDispatch* book = nullptr;
    void create() {
        if (GameObject* old = scene().find("QuestBook")) {
            scene().destroy(old);
            // The frame lets the destruction finish, so that the lookups by path below find the
            // new book and not the old one.
            frames(1);
        }
        json doc =
            json::parse(R"({"objects": [{"template": "progression/quest_book", "name": "QuestBook"}]})");
        auto roots = engine->data().buildSceneFromJson(scene(), doc, "book.json");
        // The page is switched on and given its account between building and bringToLife(), so
        // both are in place before the book starts running.
        scene().find("QuestBook/Arts")->setActive(true);
        book = scene().find("QuestBook/Arts")->getComponent<ArtDispatch>();
        book->_account = Ref<Account>(account);
        scene().bringToLife(roots);
        frames(1);
    }
    // The suffix picks the state object inside the entry: kind 4 with "claimed" is
    // art4Entry/art4claimed, and an empty suffix is the claim button itself.
    bool shown(int k, const char* suffix) {
        return scene()
            .find("QuestBook/Arts/art" + std::to_string(k) + "Entry/art" + std::to_string(k) + suffix)
            ->activeSelf();
    }
};

TEST_F(ArtBook, AKindIsClaimableOnceFoundAndItsClaimPaysOnce) {
    struct Case {
        int kind;
        int* currency;
        int reward;
        const char* balanceKey;
    };
    // One case for each currency, so a reward paid into the wrong balance shows up.
    const Case cases[] = {{1, &PlayerDispatch::money, 3000, "money"},
                          {4, &PlayerDispatch::bolt, 4, "bolt"},
                          {9, &PlayerDispatch::coins, 40, "coins"}};
    signInAs("u1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        create();
        EXPECT_TRUE(shown(c.kind, "notcompleted"));
        EXPECT_FALSE(shown(c.kind, ""));
        artCount(c.kind) = 1;
        frames(2);
        EXPECT_TRUE(shown(c.kind, "notcompleted"));  // read only at creation
        create();
        ASSERT_TRUE(shown(c.kind, ""));
        *c.currency = 7;
        auto* control =
            scene()
                .find("QuestBook/Arts/art" + std::to_string(c.kind) + "Entry/art" + std::to_string(c.kind))
                ->getComponent<Button>();
        // Pressed twice on purpose: kind 1 starts from 7 and must end at 3007, where a second
        // payment would give 6007.
        control->press();
        control->release();
        control->press();
        control->release();
        frames(3);
        EXPECT_EQ(*c.currency, 7 + c.reward);
        EXPECT_EQ(artCount(c.kind), 1);
        EXPECT_TRUE(shown(c.kind, "claimed"));
        EXPECT_EQ(stored(std::string("u1/") + c.balanceKey), 7 + c.reward);
        EXPECT_EQ(stored("u1/Kills/Bools/Artifacts/Art" + std::to_string(c.kind)), true);
    }
}

TEST_F(ArtBook, FlagsWaitForTheirLoadBeforeTheOncePerRunWrite) {
    // Art1 and Art2 are seeded with different flags and Art5 is left out, so the checks below can
    // tell loaded values from written ones.
    tree() = json::parse(R"({"u1": {"Kills": {"Bools": {"Artifacts": {"Art1": false, "Art2": true}}}}})");
    create();
    // Nobody is signed in and nothing is loaded yet, so even a long wait must not trigger the
    // write.
    seconds(6.0f);
    EXPECT_FALSE(ArtDispatch::createdarttrue);
    signInAs("u1");
    account->LoadScore();
    seconds(2.0f);
    EXPECT_TRUE(ArtDispatch::art2claimedbool);
    EXPECT_TRUE(ArtDispatch::createdarttrue);
    // Art2 still being true shows that the write kept the loaded claim; Art5, absent from the
    // seeded tree, can only be false because the write ran.
    EXPECT_EQ(stored("u1/Kills/Bools/Artifacts/Art2"), true);
    EXPECT_EQ(stored("u1/Kills/Bools/Artifacts/Art5"), false);
    // The book was created before the load, so the entry has to change to claimed without a new
    // create().
    EXPECT_TRUE(shown(2, "claimed"));
}

TEST_F(ArtBook, MercenariesOpenAtThreeKindsAndTheLockLiftsTwoSecondsAfterCreation) {
    struct Case {
        int kinds;
        bool offer;
    };
    // The case with three kinds comes last because its book, with the offer open, is the one
    // pressed after the loop.
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.kinds);
        // Each kind found has a count of 2, so the first case holds four artifacts but only two
        // kinds; the offer staying shut shows that kinds are counted, not the total.
        for (int k = 1; k <= 9; ++k) artCount(k) = k <= c.kinds ? 2 : 0;
        create();
        EXPECT_EQ(scene().find("QuestBook/Arts/Merc/Offer")->activeSelf(), c.offer);
        EXPECT_EQ(scene().find("QuestBook/Arts/Merc/Locked")->activeSelf(), !c.offer);
    }
    auto* offer = scene().find("QuestBook/Arts/Merc/Offer")->getComponent<Button>();
    offer->press();
    offer->release();
    EXPECT_TRUE(ArtDipatch::merc);
    EXPECT_TRUE(scene().find("QuestBook/Arts/Merc/Done")->activeSelf());
    EXPECT_FALSE(scene().find("QuestBook/Arts/Merc/Offer")->activeSelf());

    json doc = json::parse(
        R"({"objects": [{"name": "Lock", "components": [{"type": "ArtDipatch", "mercblock": "Lock/Block"}],
        "children": [{"name": "Block"}]}]})");
    auto roots = engine->data().buildSceneFromJson(scene(), doc, "lock.json");
    scene().bringToLife(roots);
    // The checks at 1.9 s and 2.1 s stand on either side of the two second delay.
    seconds(1.9f);
    EXPECT_TRUE(scene().find("Lock/Block")->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(scene().find("Lock/Block")->activeSelf());
}

}  // namespace
}  // namespace pustosh::test
