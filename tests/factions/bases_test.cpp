// Base capture on the shipped base templates (tests/fixtures/bases/two_bases.json): the player's
// capture by frames, its pause and resume, the already-owner notice, the soldiers' capture by the
// player's distance, the caps moved by every change of owner, and the merchant zone's flags.
#include <string>
#include <vector>

#include "factions/base_buttons.hpp"
#include "factions/base_owners.hpp"
#include "factions/bases.hpp"
#include "factions/joinfactions.hpp"
#include "factions/two_bases_fixture.hpp"
#include "npc/npc_regulator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "trade/merch_open.hpp"

namespace pustosh::test {
namespace {

class BasesTest : public TwoBasesTest {
  protected:
    static std::string ownerName(const Bases& b) {
        static const char* names[] = {"Military", "Bandit", "CS", "Freedom", "Duty", "Merc", "Neutral"};
        return names[static_cast<int>(b.owner())];
    }
    static std::vector<bool> flags(const Bases& b) {
        std::vector<bool> out;
        for (const BaseOwnerRow& r : kBaseOwners) out.push_back(b.*r.flag);
        return out;
    }
    static std::vector<bool> markersShown(const Bases& b) {
        std::vector<bool> out;
        for (const BaseOwnerRow& r : kBaseOwners)
            out.push_back((b.*r.marker)->activeSelf() && (b.*r.smoke)->activeSelf());
        return out;
    }
    std::vector<int> caps() const {
        return {reg->militaryogr, reg->banditsogr, reg->csogr, reg->freedomogr, reg->dutyogr, reg->mercsogr};
    }
};

// At 0.25 a frame the capture completes in the 4th frame of its run: ownership, markers and smoke
// change, the reward is paid once, the progress and the bar go back to 0 and the strip hides.
TEST_F(BasesTest, PlayerCaptureCompletesInTheFourthFrameAndPaysOnce) {
    make(2);  // Bandit
    moveTo(300);
    ASSERT_TRUE(scene().find("BaseCS/Window")->activeSelf());
    cs->CaptureBegin();
    EXPECT_TRUE(cs->poloska->activeSelf());
    EXPECT_TRUE(cs->capturebarobj->activeSelf());
    const float expected[] = {0.25f, 0.5f, 0.75f};
    for (float e : expected) {
        frames(1);
        EXPECT_FLOAT_EQ(cs->captureprogress, e);
        EXPECT_TRUE(cs->csachivb);
        EXPECT_EQ(player->money, 0);
    }
    frames(1);
    EXPECT_EQ(ownerName(*cs), "Bandit");
    EXPECT_EQ(flags(*cs), (std::vector<bool>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(markersShown(*cs), (std::vector<bool>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(player->money, 150);
    EXPECT_FLOAT_EQ(cs->captureprogress, 0.0f);
    EXPECT_FALSE(cs->iscapturestarted);
    EXPECT_FALSE(cs->poloska->activeSelf());
    EXPECT_FALSE(cs->capturebarobj->activeSelf());
    EXPECT_EQ(caps(), (std::vector<int>{10, 15, 5, 10, 10, 10}));
    frames(10);
    EXPECT_EQ(player->money, 150);
    // Now the base is the player's: the respawn button is offered in the zone.
    EXPECT_TRUE(scene().find("BaseCS/Window/Spawn")->activeSelf());
}

// Leaving the zone stops the capture with its progress kept; starting again continues from
// there. While the player's health is 0 the capture stays running but does not grow.
TEST_F(BasesTest, CapturePausesOnLeavingResumesFromItsProgressAndStandsStillWhileDead) {
    make(2);
    cs->capturespeed = 0.1f;
    moveTo(300);
    cs->CaptureBegin();
    frames(6);
    EXPECT_NEAR(cs->captureprogress, 0.6f, 1e-5);
    moveTo(340);  // out of the zone
    EXPECT_FALSE(cs->iscapturestarted);
    EXPECT_FALSE(cs->poloska->activeSelf());
    EXPECT_FALSE(scene().find("BaseCS/Window")->activeSelf());
    frames(5);
    EXPECT_NEAR(cs->captureprogress, 0.6f, 1e-5);
    moveTo(300);
    cs->CaptureBegin();
    frames(1);
    EXPECT_NEAR(cs->captureprogress, 0.7f, 1e-5);
    player->Healthfill = 0.0f;
    frames(3);
    EXPECT_TRUE(cs->iscapturestarted);
    EXPECT_NEAR(cs->captureprogress, 0.7f, 1e-5);
    EXPECT_TRUE(cs->csachivb);
}

// A player whose faction holds the base, or who has no membership at all, sees the notice for
// 3 seconds and nothing else happens.
TEST_F(BasesTest, AlreadyOwnerNoticeForThreeSecondsAndNothingElse) {
    for (int faction : {1, 9}) {
        SCOPED_TRACE(faction);
        make(faction);
        moveTo(300);
        cs->CaptureBegin();
        GameObject* notice = cs->alreadyowner.get();
        EXPECT_TRUE(notice->activeSelf());
        EXPECT_FALSE(cs->iscapturestarted);
        EXPECT_FALSE(cs->poloska->activeSelf());
        seconds(2.9f);
        EXPECT_TRUE(notice->activeSelf());
        seconds(0.2f);
        EXPECT_FALSE(notice->activeSelf());
        EXPECT_EQ(flags(*cs), (std::vector<bool>{0, 0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(player->money, 0);
    }
}

// A neutral player's capture makes the base neutral: the old owner's cap falls by 5 and none rises.
TEST_F(BasesTest, NeutralCaptureLowersTheOldOwnersCapOnly) {
    make(0);
    moveTo(600);
    bandit->CaptureBegin();
    frames(4);
    EXPECT_EQ(ownerName(*bandit), "Neutral");
    EXPECT_EQ(markersShown(*bandit), (std::vector<bool>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(caps(), (std::vector<int>{10, 5, 10, 10, 10, 10}));
    EXPECT_EQ(player->money, 150);
}

// Soldiers in the zone take the base only while the player is strictly between 50 and 200 units
// away, or dead; each change of owner moves 5 cap points.
TEST_F(BasesTest, SoldiersTakeTheBaseOnlyWithThePlayerBetween50And200OrDead) {
    struct Case {
        float playerX;  // the base stands at 300
        bool dead;
        bool taken;
    } cases[] = {
        {251, false, false},  // 49 units
        {250, false, false},  // exactly 50
        {200, false, true},   // 100
        {100, false, false},  // exactly 200
        {50, false, false},   // 250
        {50, true, true},     // 250, dead
        {300, true, true},    // inside the zone, dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        make(1);  // the base is the player's
        // A player held in place, level with the base, so the distance is the x distance.
        player->rb->setBodyType(BodyType::Kinematic);
        player->rb->setVelocity({0.0f, 0.0f});
        scene().find("BaseCS")->transform().setPosition({300.0f, 1.05f, 0.0f});
        moveTo(c.playerX);
        ASSERT_EQ(playerObj->transform().position().y, 1.05f);
        if (c.dead) player->Healthfill = 0.0f;
        scene().find("BaseCS")->getComponent<MerchOpen>()->duty = true;
        frames(1);
        EXPECT_EQ(ownerName(*cs), c.taken ? "Duty" : "CS");
        EXPECT_EQ(caps(), c.taken ? (std::vector<int>{10, 10, 5, 10, 15, 10}) : std::vector<int>(6, 10));
        EXPECT_EQ(player->money, 0);
    }
}

// Two factions in one zone: the base changes hands every frame, each change moving 5 points.
TEST_F(BasesTest, TwoFactionsInOneZoneFlipTheBaseEveryFrame) {
    make(0);
    moveTo(200);
    auto* zone = scene().find("BaseCS")->getComponent<MerchOpen>();
    zone->bandit = true;
    zone->freedom = true;
    std::vector<std::string> owners;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        owners.push_back(ownerName(*cs));
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"Bandit", "Freedom", "Bandit", "Freedom"}));
    // CS -5 once, then Bandit and Freedom each +5 / -5 per change.
    EXPECT_EQ(caps(), (std::vector<int>{10, 10, 5, 15, 10, 10}));
    EXPECT_EQ(markersShown(*cs), (std::vector<bool>{0, 0, 0, 1, 0, 0, 0}));
}

// The zone's presence flags follow soldiers of each faction entering and leaving (a second soldier
// of the same faction leaving clears it too); other tags leave them alone.
TEST_F(BasesTest, MerchantZoneFlagsFollowSoldiersEnteringAndLeaving) {
    declareTags({"Stranger"});
    make(0);
    auto* zone = scene().find("BaseCS")->getComponent<MerchOpen>();
    auto soldier = [&](const char* tag, float x) -> GameObject& {
        GameObject& o = scene().createObject(tag);
        o.setTag(tag);
        o.setLayer(*LayerTable::instance().find("NPC"));
        o.transform().setPosition({x, 1.0f, 0});
        static_cast<Rigidbody2D*>(o.addComponent("Rigidbody2D"))->setBodyType(BodyType::Kinematic);
        static_cast<BoxCollider2D*>(o.addComponent("BoxCollider2D"))->setTrigger(true);
        scene().bringToLife(o);
        return o;
    };
    struct Case {
        const char* tag;
        bool MerchOpen::*flag;
    } cases[] = {{"Military", &MerchOpen::military}, {"CS", &MerchOpen::cs},
                 {"Bandit", &MerchOpen::bandit},     {"Freedom", &MerchOpen::freedom},
                 {"Duty", &MerchOpen::duty},         {"Merc", &MerchOpen::merc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& a = soldier(c.tag, 295);
        GameObject& b = soldier(c.tag, 305);
        frames(2);
        EXPECT_TRUE(zone->*c.flag);
        b.transform().setPosition({400, 1, 0});
        frames(2);
        EXPECT_FALSE(zone->*c.flag);
        a.transform().setPosition({400, 1, 0});
        frames(2);
    }
    soldier("Stranger", 300);
    frames(2);
    for (const Case& c : cases) EXPECT_FALSE(zone->*c.flag);
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

// Each of the 24 operations shows or hides its own window only; the first Bandit window becomes a
// shown object tagged "bb0", and stays the scene's own when none is shown.
class BaseButtonsTest : public EngineTest {};

TEST_F(BaseButtonsTest, EachOperationShowsOrHidesItsOwnWindowAndBb0ReplacesTheFirstBanditWindow) {
    GameObject& holder = scene().createObject("BaseInfo");
    auto* b = static_cast<BaseButtons*>(holder.addComponent("BaseButtons"));
    std::vector<GameObject*> windows;
    for (const BaseWindowOps& w : kBaseWindowOps) {
        GameObject& o = scene().createObject(w.open, &holder);
        o.setActive(false);
        b->*w.window = Ref<GameObject>(&o);
        windows.push_back(&o);
    }
    scene().bringToLife(holder);
    frames(1);
    ASSERT_EQ(b->basebandit0.get(), windows[4]);  // no shown "bb0": kept
    for (size_t i = 0; i < std::size(kBaseWindowOps); ++i) {
        SCOPED_TRACE(kBaseWindowOps[i].open);
        reflect::callOperation(*b, kBaseWindowOps[i].open);
        for (size_t k = 0; k < windows.size(); ++k) EXPECT_EQ(windows[k]->activeSelf(), k == i);
        reflect::callOperation(*b, kBaseWindowOps[i].close);
        EXPECT_FALSE(windows[i]->activeSelf());
    }
    GameObject& other = scene().createObject("Other");
    other.setTag("bb0");
    scene().bringToLife(other);
    b->start();
    EXPECT_EQ(b->basebandit0.get(), &other);
}

}  // namespace
}  // namespace pustosh::test
