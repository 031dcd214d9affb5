// Spawn and respawn on the shipped player rig and base templates
// (tests/fixtures/bases/two_bases.json): where the player comes back by the chosen point and the
// current owner of its base, what the respawn restores, and the whole way from death through the
// respawn screen back to play.
#include <string>
#include <vector>

#include "factions/bases.hpp"
#include "factions/two_bases_fixture.hpp"
#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/anim/animator.hpp"
#include "platform/reflect/registry.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "weapons/ammo_count.hpp"

namespace pustosh::test {
namespace {

class RespawnTest : public TwoBasesTest {};

// The chosen point is used only while its base belongs to the player's faction; the owner is
// looked at anew at every respawn.
TEST_F(RespawnTest, ChosenPointOnlyWhileItsBaseIsHeldElseTheNeutralPoint) {
    struct Step {
        BaseOwner ownerBefore;  // the base's owner set before the respawn
        float x;                // where the player comes back
    };
    struct Case {
        int faction;
        const char* choice;  // a respawn control pressed, or null
        std::vector<Step> steps;
    } cases[] = {
        // Dorod Ere joined: csspawnp; its base captured away and back.
        {1, nullptr, {{BaseOwner::CS, 300}, {BaseOwner::Bandit, -40}, {BaseOwner::CS, 300}}},
        // A neutral player who chose the second point of the same base.
        {0, "CSOneResp", {{BaseOwner::Neutral, 320}, {BaseOwner::CS, -40}}},
        // No choice: always the neutral point.
        {0, nullptr, {{BaseOwner::Neutral, -40}, {BaseOwner::CS, -40}}},
        // Mercs have no point of their own, even at a base they hold.
        {6, "MercOneResp", {{BaseOwner::Merc, -40}}},
        // Bandit chose the Dorod Ere base's point: held by Bandits there.
        {2, "CSZeroResp", {{BaseOwner::Bandit, 300}, {BaseOwner::Freedom, -40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        make(c.faction);
        if (c.choice) reflect::callOperation(*player, c.choice);
        for (const Step& s : c.steps) {
            cs->transferTo(s.ownerBefore);
            player->Healthfill = 0.0f;
            player->Respawn();
            EXPECT_FLOAT_EQ(x(), s.x);
        }
    }
}

// Faction 6 stays at its scene position at the start, wears ME after a respawn and comes back at
// the neutral point; 1 to 5 start at their first point; 0 stays.
TEST_F(RespawnTest, SceneStartPlacesByFactionAndTheRespawnPutsOnTheFactionSuit) {
    struct Case {
        int faction;
        float startX;
        const char* suit;
    } cases[] = {{0, 0, "KN"}, {1, 300, "CSK"}, {2, 600, "KB"}, {5, -60, "FM"}, {6, 0, "ME"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        make(c.faction);
        EXPECT_FLOAT_EQ(x(), c.startX);
        auto* suits = playerObj->getComponent<ArmorChanger>();
        suits->KN();
        player->Respawn();
        EXPECT_TRUE(suits->worn(suitByCode(c.suit)));
        if (c.faction == 6) {
            EXPECT_FLOAT_EQ(x(), -40);
        }
    }
}

// The pistol reserve is raised to 32 when below it and left alone otherwise; the vitals are full,
// the speed back to 14 and isdead holds for one second.
TEST_F(RespawnTest, RespawnRestoresVitalsAndAtLeast32PistolRounds) {
    struct Case {
        int before, after;
    } cases[] = {{5, 32}, {0, 32}, {-3, 32}, {31, 32}, {32, 32}, {50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        make(0);
        auto* ammo = playerObj->getComponent<AmmoCount>();
        const int otherReserve = ammo->akammo = 7;
        ammo->pmammo = c.before;
        player->Healthfill = -0.2f;
        player->Radfill = 0.7f;
        player->Biofill = 0.4f;
        player->hungerfill = 0.05f;
        player->thirstfill = 0.0f;
        player->money = 77;
        player->Respawn();
        EXPECT_EQ(ammo->pmammo, c.after);
        EXPECT_EQ(ammo->akammo, otherReserve);
        EXPECT_EQ(player->money, 77);
        EXPECT_EQ((std::vector<float>{player->Healthfill, player->Radfill, player->Biofill,
                                      player->hungerfill, player->thirstfill}),
                  (std::vector<float>{1, 0, 0, 1, 1}));
        EXPECT_EQ(player->speed, 14.0f);
        EXPECT_TRUE(player->isdead);
        seconds(0.9f);
        EXPECT_TRUE(player->isdead);
        seconds(0.2f);
        EXPECT_FALSE(player->isdead);
    }
}

// Death to respawn in play: the display goes, the death outcome schedules the respawn screen and
// the respawn; the character comes back at the point with the display shown again, the aim
// marker and the camera carried along; the screen fades in and out and hides itself.
TEST_F(RespawnTest, DeathThroughTheRespawnScreenBackToPlay) {
    make(1);
    GameObject* scope = scene().find("PlayerRig/Scope");
    GameObject* rig = scene().find("PlayerRig/CameraRig");
    GameObject* screen = scene().find("PlayerRig/HUD/RespawnScreen");
    const float aimAhead = scope->transform().position().x - x();
    const float rigAhead = rig->transform().position().x - x();
    ASSERT_FLOAT_EQ(x(), 300);
    player->ekrantime = 1.0f;
    player->respawntime = 2.0f;
    player->Healthfill = 0.0f;
    frames(5);
    for (const Player::Obj* o :
         {&player->uihpbar, &player->uishot, &player->uibasebuttons, &player->uikilllist})
        EXPECT_FALSE((*o)->activeSelf());
    cs->transferTo(BaseOwner::Duty);  // the point is lost meanwhile: back at the neutral point
    std::vector<std::string> screenStates;
    bool respawned = false;
    for (int i = 0; i < 600 && !(respawned && !screen->activeSelf()); ++i) {
        frames(1);
        if (screen->activeSelf()) {
            const std::string& s = screen->getComponent<Animator>()->currentState();
            if (screenStates.empty() || screenStates.back() != s) screenStates.push_back(s);
        }
        respawned = respawned || player->Healthfill == 1.0f;
    }
    EXPECT_TRUE(respawned);
    EXPECT_EQ(screenStates, (std::vector<std::string>{"Opening", "Shown", "Closing"}));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_NEAR(x(), -40, 0.5);
    EXPECT_NEAR(scope->transform().position().x - x(), aimAhead, 0.5);
    EXPECT_NEAR(rig->transform().position().x - x(), rigAhead, 0.5);
    for (const Player::Obj* o :
         {&player->uihpbar, &player->uishot, &player->uibasebuttons, &player->uikilllist, &player->uiarmor,
          &player->uifonar, &player->hands, &player->itembuttons, &player->normalCondition})
        EXPECT_TRUE((*o)->activeSelf());
    EXPECT_FALSE(player->deadCondition->activeSelf() || player->deadCondition1->activeSelf() ||
                 player->deadCondition2->activeSelf() || player->deadCondition3->activeSelf());
    EXPECT_FALSE(player->anim->getBool("isdead"));
    EXPECT_FALSE(player->ds->getBool("isdead"));
    EXPECT_TRUE(playerObj->getComponent<ArmorChanger>()->worn(suitByCode("CSK")));
}

}  // namespace
}  // namespace pustosh::test
