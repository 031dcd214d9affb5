// The ring beside the ammunition text shows a reload under way: it appears when the carried gun
// starts reloading, fills with the reload's progress and goes when the reload ends.
#include <gtest/gtest.h>

#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/firearm.hpp"

namespace pustosh::test {
namespace {

// Loads the full player rig, finds the gun in hand and follows one reload from start to end,
// comparing the HUD ring with it at each stage. The ring is never touched by the test, only read
// after frames have run.
class ReloadRing : public EngineTest {
  protected:
    static Firearm* carried(GameObject& o) {
        // Skipping inactive objects prunes the guns not in hand; the depth-first walk then returns
        // the first active Firearm.
        if (!o.activeInHierarchy()) return nullptr;
        if (auto* f = o.getComponent<Firearm>()) return f;
        for (GameObject* c : o.children())
            if (Firearm* f = carried(*c)) return f;
        return nullptr;
    }
};

TEST_F(ReloadRing, ShowsTheProgressOfAReloadAndGoesWhenItEnds) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"template", "ground"}, {"name", "G"}, {"position", {0, 0}}});
    objects.push_back({{"template", "player_rig"}, {"name", "PlayerRig"}, {"position", {0, 0}}});
    load({{"objects", objects}});
    GameObject* player = scene().findWithTag("Player");
    // Puts the loadout gun in hand, so that carried has an active Firearm to find.
    reflect::callOperation(*player->getComponent("WeaponChange"), "RestoreLoadout");
    frames(2);
    Firearm* gun = carried(*player);
    ASSERT_NE(gun, nullptr);
    GameObject* ring = scene().find("PlayerRig/HUD/WeaponHud/uibullets/ReloadRing");
    ASSERT_NE(ring, nullptr);
    Image* fill = scene().find("PlayerRig/HUD/WeaponHud/uibullets/ReloadRing/Fill")->getComponent<Image>();
    EXPECT_FALSE(ring->activeSelf());

    // Leaves a shortfall, as a full magazine would not start a reload.
    gun->currentAmmo = 1;
    gun->Reload();
    frames(1);
    EXPECT_TRUE(ring->activeSelf());
    // Taken from the gun's own reloadtime, so the halfway check holds for whichever gun is
    // carried; the 0.05 tolerance leaves room for the frame already run.
    const float half = gun->reloadtime * 0.5f;
    seconds(half);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f);
    seconds(half + 0.1f);
    EXPECT_FALSE(ring->activeSelf()) << "the reload has ended";
    EXPECT_EQ(gun->currentAmmo, gun->maxAmmo);
}

}  // namespace
}  // namespace pustosh::test
