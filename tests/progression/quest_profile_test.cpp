// The kill-quest book and the booster against the profile: a claim writes its flag and the new
// experience at once; the nine flags and their marker are written once per run, and only after
// the profile's load of the flags has completed, so claims kept in the profile are never
// overwritten by start values; the booster marker is written once per run.
#include <gtest/gtest.h>

#include "../account/account_support.hpp"
#include "progression/booster.hpp"
#include "progression/kill_dispatch.hpp"
#include "progression/quest_dispatch.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

class QuestProfile : public AccountTest {
  protected:
    QuestDispatch* book = nullptr;
    void createBook() {
        json doc =
            json::parse(R"({"objects": [{"template": "progression/quest_book", "name": "QuestBook"}]})");
        auto roots = engine->data().buildSceneFromJson(scene(), doc, "book.json");
        book = scene().find("QuestBook/Quests")->getComponent<QuestDispatch>();
        book->_account = Ref<Account>(account);
        scene().bringToLife(roots);
        frames(1);
    }
};

TEST_F(QuestProfile, AClaimWritesItsFlagAndTheNewExperience) {
    tree() = json::parse(R"({"u1": {"exp": 40, "Kills": {"Enemies": 80}}})");
    signInAs("u1");
    account->LoadScore();
    frames(3);
    ASSERT_EQ(PlayerDispatch::exp, 40);
    ASSERT_EQ(KillDispatch::enemies, 80);
    createBook();
    book->Claim(8);  // enemies3
    frames(3);
    EXPECT_EQ(PlayerDispatch::exp, 190);
    EXPECT_EQ(stored("u1/exp"), 190);
    EXPECT_EQ(stored("u1/Kills/Bools/Enemies3"), true);
    EXPECT_TRUE(account->_enemies3);
    EXPECT_EQ(account->_exp, 190);
}

TEST_F(QuestProfile, FlagsAreWrittenOnceAfterTheirLoadAndNeverOverClaimedOnes) {
    // A slow profile: the book is created and its five seconds pass before anyone signed in.
    tree() = json::parse(R"({"u1": {"Kills": {"Bools": {"Boars1": true, "Boars2": false}}}})");
    createBook();
    seconds(6.0f);
    EXPECT_FALSE(QuestDispatch::createdtrue);
    EXPECT_EQ(stored("u1/Kills/Bools/Boars1"), true);
    // The load arrives: the loaded flag stands and the write follows with it.
    signInAs("u1");
    account->LoadScore();
    seconds(2.0f);
    EXPECT_TRUE(Account::killFlagsLoaded());
    EXPECT_TRUE(QuestDispatch::boar1claimedbool);
    EXPECT_TRUE(QuestDispatch::createdtrue);
    EXPECT_EQ(stored("u1/Kills/Bools/Boars1"), true);
    EXPECT_EQ(stored("u1/Kills/Bools/Zombies3"), false);
    EXPECT_EQ(stored("u1/Kills/Bools/IsDataAlreadyCreated"), false);
    // Once per run: a second book writes nothing more.
    tree()["u1"]["Kills"]["Bools"]["Zombies3"] = true;
    createBook();
    seconds(6.0f);
    EXPECT_EQ(stored("u1/Kills/Bools/Zombies3"), true);
}

TEST_F(QuestProfile, ABookWithoutTheProfileWriterLeavesTheWriteToOneThatHasIt) {
    tree() = json::parse(R"({"u1": {"Kills": {"Bools": {"Boars1": false}}}})");
    signInAs("u1");
    account->LoadScore();
    frames(3);
    ASSERT_TRUE(Account::killFlagsLoaded());
    json doc = json::parse(R"({"objects": [{"template": "progression/quest_progress", "name": "InGame"}]})");
    auto roots = engine->data().buildSceneFromJson(scene(), doc, "hud.json");
    scene().bringToLife(roots);
    seconds(6.0f);
    EXPECT_FALSE(QuestDispatch::createdtrue);
    createBook();
    seconds(6.0f);
    EXPECT_TRUE(QuestDispatch::createdtrue);
    EXPECT_EQ(stored("u1/Kills/Bools/Enemies3"), false);
}

TEST_F(QuestProfile, BoosterMarkerIsWrittenOncePerRun) {
    signInAs("u1");
    json doc =
        json::parse(R"({"objects": [{"template": "progression/level_window", "name": "LevelWindow"}]})");
    auto roots = engine->data().buildSceneFromJson(scene(), doc, "level.json");
    scene().find("LevelWindow/Booster")->getComponent<Booster>()->_account = Ref<Account>(account);
    scene().bringToLife(roots);
    seconds(2.5f);
    EXPECT_TRUE(Booster::createdtrue);
    EXPECT_EQ(stored("u1/Boosters/Exp/IsDataAlreadyCreated"), false);
    tree()["u1"]["Boosters"]["Exp"]["IsDataAlreadyCreated"] = "kept";
    auto again = engine->data().buildSceneFromJson(scene(), doc, "level.json");
    scene().find("LevelWindow/Booster")->getComponent<Booster>()->_account = Ref<Account>(account);
    scene().bringToLife(again);
    seconds(2.5f);
    EXPECT_EQ(stored("u1/Boosters/Exp/IsDataAlreadyCreated"), "kept");
}

}  // namespace
}  // namespace pustosh::test
