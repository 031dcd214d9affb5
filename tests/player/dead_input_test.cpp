// A dead player takes no input: the movement joystick moves and jumps nothing, the fire button
// fires nothing and the reload button reloads nothing, in both game scenes, until the respawn.
// The death screen is drawn over the whole display; the equipment toggle waits for the respawn.
#include <string>

#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/firearm.hpp"
#include "weapons/projectile.hpp"
#include "weapons/shot_regulator.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

class DeadInput : public EngineTest {
  protected:
    // The player's own rounds flying.
    int roundsInFlight() {
        int n = 0;
        for (GameObject* r : scene().roots())
            if (!r->pendingRemoval() && r->getComponent<Bullet>() && firedByPlayer(*r)) ++n;
        return n;
    }
};

TEST_F(DeadInput, TheJoystickAndButtonsOfADeadPlayerMoveJumpFireAndReloadNothing) {
    struct Push {
        const char* what;
        float h, v;
    };
    const Push pushes[] = {{"run right", 1, 0}, {"run left", -1, 0}, {"jump", 0, 1}, {"jump and run", 1, 1}};
    for (const char* name : {"world", "labs"})
        for (const Push& push : pushes) {
            SCOPED_TRACE(std::string(name) + " " + push.what);
            engine->loadSceneNow(name);
            frames(5);
            GameObject* player = scene().findWithTag("Player");
            Player* pc = player->getComponent<Player>();
            WeaponChange* wc = player->getComponent<WeaponChange>();
            Firearm* gun = wc->firearm(wc->carried());
            ASSERT_NE(gun, nullptr);
            gun->currentAmmo = 3;  // room to reload
            const int magazine = gun->currentAmmo;
            seconds(1.0f);  // settle on the ground
            pc->Healthfill = 0.0f;
            frames(2);
            const glm::vec3 at = player->transform().position();
            const int flying = roundsInFlight();
            scene().find("PlayerRig/HUD/MoveJoystick")->getComponent<Joystick>()->setAxes(push.h, push.v);
            scene().find("PlayerRig/HUD/WeaponHud/uishot")->getComponent<ShotRegulator>()->onDown();
            scene().find("PlayerRig/HUD/WeaponHud/uireload")->getComponent<ReloadRegulator>()->ReloadB();
            for (int i = 0; i < 50; ++i) {
                pc->Healthfill = 0.0f;  // still dead (hazards and the respawn are not tested here)
                frames(1);
            }
            const glm::vec3 now = player->transform().position();
            EXPECT_NEAR(now.x, at.x, 0.05f) << "moved";
            EXPECT_LE(now.y, at.y + 0.05f) << "jumped";
            EXPECT_LE(roundsInFlight(), flying) << "fired";
            EXPECT_EQ(gun->currentAmmo, magazine) << "fired or reloaded";
        }
}

TEST_F(DeadInput, TheDeathScreenCoversTheDisplayAndTheEquipmentToggleWaitsForTheRespawn) {
    for (const char* name : {"world", "labs"}) {
        SCOPED_TRACE(name);
        engine->loadSceneNow(name);
        frames(2);
        Player* pc = scene().findWithTag("Player")->getComponent<Player>();
        GameObject* toggle = scene().find("Equipment/Toggle");
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->activeSelf());
        const Widget* death = scene().find("PlayerRig/HUD/DeathScreen")->getComponent<Widget>();
        for (GameObject* o : scene().find("PlayerRig/HUD")->children()) {
            const Widget* w = o->getComponent<Widget>();
            if (!w || o->name == "RespawnScreen" || o->name == "DeathScreen") continue;
            EXPECT_LT(w->order, death->order) << o->name << " is drawn over the death screen";
        }
        pc->Healthfill = 0.0f;
        frames(2);
        EXPECT_FALSE(toggle->activeSelf()) << "hidden while dead";
        pc->Healthfill = 1.0f;  // as the respawn leaves it
        frames(2);
        EXPECT_TRUE(toggle->activeSelf()) << "back after the respawn";
    }
}

}  // namespace
}  // namespace pustosh::test
