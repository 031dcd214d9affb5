// Firearms: the reload arithmetic, reloads that cannot begin, two reloads in flight, the gun
// that starts with one cartridge, and shooting blocked while a reload is pending.
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/firearm.hpp"

namespace pustosh::test {
namespace {

// Builds a player with a gun for each test or table row, calls Reload and Shot directly, and moves
// the clock by hand. Reload takes effect in two parts: its sound and the cleared canshot show at
// once, while the magazine and akammo change only when reloadtime has passed. The tests therefore
// check the first part before advancing time and the second after. The fixture's pointers are
// refilled by every makeGun call, so they refer to the newest gun.
struct GunSetup {
    int maxAmmo = 30;
    int currentAmmo = 30;
    int reserve = 0;
    float reloadtime = 1.0f;
    float delay = 0.0f;
};

class FirearmTest : public EngineTest {
protected:
    AmmoCount* ammo = nullptr;
    Firearm* gun = nullptr;
    AudioSource* shotSound = nullptr;
    AudioSource* reloadSound = nullptr;

    // A player with its reserves and an AK under it, alive and past its creation step.
    void makeGun(const GunSetup& g) {
        GameObject& player = scene().createObject("Player");
        ammo = player.addComponent<AmmoCount>();
        ammo->akammo = g.reserve;
        GameObject& o = scene().createObject("ak", &player);
        gun = static_cast<Firearm*>(o.addComponent("AK"));
        ASSERT_NE(gun, nullptr);
        // These go in before bringToLife because start-up reads them: a gun that starts with 1
        // round ends up with canshot false, one with 2 has it true.
        gun->maxAmmo = g.maxAmmo;
        gun->currentAmmo = g.currentAmmo;
        gun->reloadtime = g.reloadtime;
        gun->startTimeBtwShots = g.delay;
        shotSound = scene().createObject("shot", &o).addComponent<AudioSource>();
        shotSound->clip = "gunshot";
        reloadSound = scene().createObject("reload", &o).addComponent<AudioSource>();
        reloadSound->clip = "reload";
        gun->shot = Ref<AudioSource>(shotSound);
        gun->reloading = Ref<AudioSource>(reloadSound);
        scene().bringToLife(player);
        frames(1);
    }
};

TEST_F(FirearmTest, ReloadTopsUpTheMagazineFromTheReserveOrDoesNothing) {
    struct Case {
        const char* what;
        int current, reserve;
        bool begins;
        int afterCurrent, afterReserve;
    };
    // The shortfall is 30 - 12 = 18. A reserve of 10 cannot cover it and gives 22 and 0; a reserve
    // of 50 pays 18 and keeps 32.
    const Case cases[] = {
        {"short reserve goes in whole", 12, 10, true, 22, 0},
        {"large reserve pays the shortfall", 12, 50, true, 30, 32},
        {"empty magazine, exact reserve", 0, 30, true, 30, 0},
        {"empty reserve", 12, 0, false, 12, 0},
        {"negative reserve", 12, -5, false, 12, -5},
        {"full magazine", 30, 50, false, 30, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeGun({.maxAmmo = 30, .currentAmmo = c.current, .reserve = c.reserve, .reloadtime = 1.0f});
        // Taken before Reload, since a refused reload must leave canshot as it was, whichever
        // value that is.
        const bool armed = gun->canshot;
        gun->Reload();
        EXPECT_EQ(reloadSound->plays(), c.begins ? 1 : 0);
        EXPECT_EQ(gun->canshot, c.begins ? false : armed);
        // Equal to reloadtime, so a reload that began is due to complete within this step.
        seconds(1.0f);
        EXPECT_EQ(gun->currentAmmo, c.afterCurrent);
        EXPECT_EQ(ammo->akammo, c.afterReserve);
        EXPECT_EQ(gun->canshot, c.begins ? true : armed);
    }
}

TEST_F(FirearmTest, EmptyReserveLeavesTheGunFiringUntilTheMagazineIsOut) {
    makeGun({.maxAmmo = 30, .currentAmmo = 3, .reserve = 0});
    gun->Reload();
    // Five tries on three rounds: the last two must neither take the magazine below 0 nor play the
    // shot sound.
    for (int i = 0; i < 5; ++i) {
        gun->Shot();
        frames(1);
    }
    EXPECT_EQ(gun->currentAmmo, 0);
    EXPECT_EQ(shotSound->plays(), 3);
    EXPECT_EQ(reloadSound->plays(), 0);
}

TEST_F(FirearmTest, TwoReloadsInFlightCompleteTwiceAndFiringWaitsForTheFirst) {
    // The reloads start at 0 and 0.5 s and land at 1.0 and 1.5 s. Each works out the shortfall
    // when it lands: first 30 - 10 = 20, leaving 80, then 30 - 27 = 3, leaving 77.
    makeGun({.maxAmmo = 30, .currentAmmo = 10, .reserve = 100, .reloadtime = 1.0f});
    gun->Reload();
    seconds(0.5f);
    gun->Reload();
    EXPECT_EQ(reloadSound->plays(), 2);
    gun->Shot();  // the fire button held during the reload fires nothing
    EXPECT_EQ(gun->currentAmmo, 10);
    seconds(0.5f);  // the first completion
    EXPECT_EQ(gun->currentAmmo, 30);
    EXPECT_EQ(ammo->akammo, 80);
    EXPECT_TRUE(gun->canshot);
    // No frame runs between these shots; all three count because the setup's delay is 0.
    for (int i = 0; i < 3; ++i) gun->Shot();
    EXPECT_EQ(gun->currentAmmo, 27);
    seconds(0.5f);  // the second completion tops up the three fired since
    EXPECT_EQ(gun->currentAmmo, 30);
    EXPECT_EQ(ammo->akammo, 77);
    gun->Reload();  // full: nothing
    EXPECT_EQ(reloadSound->plays(), 2);
}

TEST_F(FirearmTest, OneCartridgeAtFirstActivationCannotFire) {
    struct Case {
        int current;
        bool fires;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.current);
        makeGun({.maxAmmo = 30, .currentAmmo = c.current, .reserve = 0});
        EXPECT_EQ(gun->canshot, c.fires);
        gun->Shot();
        EXPECT_EQ(gun->currentAmmo, c.fires ? c.current - 1 : c.current);
        EXPECT_EQ(shotSound->plays(), c.fires ? 1 : 0);
    }
}

}  // namespace
}  // namespace pustosh::test
