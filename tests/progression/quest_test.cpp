// The kill-quest book on the shipped quest window: each quest's three objects from counter,
// threshold and flag at creation; the claims (experience, flag, marks, once only through the
// control); a flag arriving after creation; counters read only at creation; the once-per-run
// profile write waiting for the load of the flags; the panel switches.
#include <gtest/gtest.h>

#include "account/account.hpp"
#include "platform/ui/widgets.hpp"
#include "progression/kill_dispatch.hpp"
#include "progression/quest_dispatch.hpp"
#include "progression/quest_panels.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

class KillQuests : public EngineTest {
  protected:
    QuestDispatch* book = nullptr;
    void create() {
        load(json::parse(R"({"objects": [{"template": "progression/quest_book", "name": "QuestBook"}]})"));
        book = scene().find("QuestBook/Quests")->getComponent<QuestDispatch>();
        ASSERT_NE(book, nullptr);
        frames(1);  // the creation step runs before the first frame's updates
    }
    GameObject* part(const std::string& quest, const char* suffix) {
        return scene().find("QuestBook/Quests/" + quest + "Entry/" + quest + suffix);
    }
    // "open", "claimable" or "claimed" from the three objects, or "mixed".
    std::string state(const std::string& quest) {
        const bool c = part(quest, "")->activeSelf(), n = part(quest, "notcompleted")->activeSelf(),
                   d = part(quest, "claimed")->activeSelf();
        if (!c && n && !d) return "open";
        if (c && !n && !d) return "claimable";
        if (!c && !n && d) return "claimed";
        return "mixed";
    }
};

TEST_F(KillQuests, EachQuestShowsOpenClaimableOrClaimedFromItsCounterAtCreation) {
    struct Case {
        int boars, zombies, enemies;
        bool flag;  // all nine flags
        const char* boar1;
        const char* zombie2;
        const char* enemies3;
    };
    // (After the first frame: a set flag shows its quest claimed whatever the counter.)
    const Case cases[] = {
        {9, 34, 79, false, "open", "open", "open"},
        {10, 35, 80, false, "claimable", "claimable", "claimable"},
        {10, 34, 80, true, "claimed", "claimed", "claimed"},
        {0, 0, 0, true, "claimed", "claimed", "claimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boars) + "/" + std::to_string(c.zombies) + "/" +
                     std::to_string(c.enemies));
        KillDispatch::boars = c.boars;
        KillDispatch::zombies = c.zombies;
        KillDispatch::enemies = c.enemies;
        for (const KillQuest& q : kKillQuests) *q.flag = c.flag;
        create();
        EXPECT_EQ(state("boar1"), c.boar1);
        EXPECT_EQ(state("zombie2"), c.zombie2);
        EXPECT_EQ(state("enemies3"), c.enemies3);
    }
}

TEST_F(KillQuests, EveryClaimGivesItsExperienceOnceThroughItsControl) {
    KillDispatch::boars = 70;
    KillDispatch::zombies = 95;
    KillDispatch::enemies = 80;
    PlayerDispatch::exp = 1000;
    create();
    int expected = 1000;
    for (const KillQuest& q : kKillQuests) {
        SCOPED_TRACE(q.name);
        ASSERT_EQ(state(q.name), "claimable");
        auto* control = part(q.name, "")->getComponent<Button>();
        control->press();
        control->release();
        expected += q.experience;
        EXPECT_EQ(PlayerDispatch::exp, expected);
        EXPECT_TRUE(*q.flag);
        EXPECT_EQ(state(q.name), "claimed");
        // The control is gone: a second press gives nothing.
        control->press();
        control->release();
        frames(1);
        EXPECT_EQ(PlayerDispatch::exp, expected);
        EXPECT_EQ(state(q.name), "claimed");
    }
    EXPECT_EQ(expected, 1000 + 3 * (50 + 100 + 150));
}

TEST_F(KillQuests, AFlagLoadedAfterCreationShowsClaimedOnTheNextFrame) {
    KillDispatch::enemies = 10;
    create();
    ASSERT_EQ(state("enemies1"), "claimable");
    ASSERT_EQ(state("boar2"), "open");
    QuestDispatch::enemies1claimedbool = true;
    QuestDispatch::boar2claimedbool = true;
    frames(1);
    EXPECT_EQ(state("enemies1"), "claimed");
    EXPECT_EQ(state("boar2"), "claimed");
    EXPECT_EQ(state("boar1"), "open");
}

TEST_F(KillQuests, CountersAreReadOnlyWhenTheBookIsCreated) {
    KillDispatch::zombies = 14;
    create();
    KillDispatch::zombies = 200;
    frames(10);
    EXPECT_EQ(state("zombie1"), "open");
    // Created again, it offers the claim.
    create();
    EXPECT_EQ(state("zombie1"), "claimable");
    EXPECT_EQ(state("zombie3"), "claimable");
}

TEST_F(KillQuests, FlagsAreNotWrittenBeforeTheirLoadHasCompleted) {
    // Without a completed load of the profile's flags the start values would overwrite quests
    // claimed in the profile: the write waits, and the marker of this run stays unset.
    create();
    ASSERT_FALSE(Account::killFlagsLoaded());
    seconds(12.0f);
    EXPECT_FALSE(QuestDispatch::createdtrue);
    // A marker found by the load: nothing to write, ever.
    QuestDispatch::createdtrue = true;
    seconds(6.0f);
    EXPECT_TRUE(QuestDispatch::createdtrue);
}

TEST_F(KillQuests, TabsAndListSwitchPanels) {
    create();
    GameObject* quests = scene().find("QuestBook/Quests");
    GameObject* arts = scene().find("QuestBook/Arts");
    auto* tasks = scene().find("QuestBook")->getComponent<Tasks>();
    tasks->Art();
    EXPECT_FALSE(quests->activeSelf());
    EXPECT_TRUE(arts->activeSelf());
    tasks->Quest();
    EXPECT_TRUE(quests->activeSelf());
    EXPECT_FALSE(arts->activeSelf());

    json doc = json::parse(R"({"objects": [
        {"name": "Opener", "components": [{"type": "KillListButton", "list": "List"}]},
        {"name": "List", "active": false}]})");
    load(doc);
    auto* opener = scene().find("Opener")->getComponent<KillListButton>();
    GameObject* list = scene().find("List");
    const bool shown[] = {true, false, true};
    for (bool s : shown) {
        opener->List();
        EXPECT_EQ(list->activeSelf(), s);
        EXPECT_EQ(opener->islistopened, s);
    }
}

TEST_F(KillQuests, CountersShowInTheirLabels) {
    KillDispatch::bloodsuckers = 7;
    KillDispatch::boars = 12;
    create();
    frames(1);
    EXPECT_EQ(scene().find("QuestBook/Quests/Counters/Bloodsuckers")->getComponent<Text>()->text, "7");
    EXPECT_EQ(scene().find("QuestBook/Quests/Counters/Boars")->getComponent<Text>()->text, "12");
    KillDispatch::boars = 13;
    frames(1);
    EXPECT_EQ(scene().find("QuestBook/Quests/Counters/Boars")->getComponent<Text>()->text, "13");
}

}  // namespace
}  // namespace pustosh::test
