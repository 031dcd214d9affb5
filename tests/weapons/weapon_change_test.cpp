// The weapon selector on a rig of the twenty guns: the loadout for every gun code, dropping the
// carried gun at death, pickups of the carried gun vanishing, the fire rate of the held fire
// button, the reserve shared by guns of one calibre, a reload ending on a dry reserve, and the
// player's starting reserves.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "platform/scene/template.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/firearm.hpp"
#include "weapons/gun_pickup.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/shot_regulator.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

int gunIndex(const char* firearmClass) { return gunByFirearm(firearmClass); }

// A player with reserves and the selector, the twenty guns under its hands (30-round magazines),
// the fire and reload buttons, the cartridges text and a drop point.
json rigScene() {
    json guns = json::array();
    json selector = {{"type", "WeaponChange"}, {"shotbutton", "Hud/Fire"}, {"tochkaspawna", "Player/Drop"}};
    for (const GunRow& g : kGuns) {
        guns.push_back({{"name", g.object},
                        {"tag", findFirearmKind(g.firearm)->tag},
                        {"active", false},
                        {"components",
                         {{{"type", g.firearm}, {"maxAmmo", 30}, {"currentAmmo", 30}, {"reloadtime", 1.0},
                           {"startTimeBtwShots", 0.1}}}}});
        selector[g.object] = std::string("Player/Hands/") + g.object;
    }
    return {{"objects",
             {{{"name", "Player"},
               {"tag", "Player"},
               {"rotation", json::array({0, 180, 0})},
               {"components", {{{"type", "AmmoCount"}, {"akammo", 90}, {"pmammo", 40}}, selector}},
               {"children", {{{"name", "Hands"}, {"children", guns}}, {{"name", "Drop"}, {"position", {2, -1}}}}}},
              {{"name", "Hud"},
               {"children",
                {{{"name", "Fire"}, {"components", {{{"type", "ShotRegulator"}}}}},
                 {{"name", "Reload"}, {"components", {{{"type", "ReloadRegulator"}}}}},
                 {{"name", "Cartridges"}, {"tag", "cartridges"}, {"components", {{{"type", "Text"}}}}}}}}}}};
}

class WeaponChangeTest : public EngineTest {
protected:
    WeaponChange* wc = nullptr;
    AmmoCount* ammo = nullptr;

    void makeRig() {
        load(rigScene(), "weapon_rig.json");
        GameObject* player = scene().find("Player");
        wc = player->getComponent<WeaponChange>();
        ammo = player->getComponent<AmmoCount>();
        // Pickups made in code: the pickup class alone, no shapes or colliders.
        for (int i = 0; i < kGunCount; ++i)
            wc->pickups[static_cast<size_t>(i)] = std::make_shared<const Template>(
                std::string("pickup_") + kGuns[i].object, "test",
                json{{"name", std::string("pickup_") + kGuns[i].object},
                     {"components", {{{"type", kGuns[i].pickupClass}}}}});
    }
    Firearm& gun(int i) { return *wc->firearm(i); }
    // The pickups lying in the scene: gun index of each.
    std::vector<GunPickup*> pickups() {
        std::vector<GunPickup*> out;
        for (GameObject* r : scene().roots())
            if (!r->pendingRemoval())
                if (auto* p = r->getComponent<GunPickup>()) out.push_back(p);
        return out;
    }
    void expectCarried(int gunIdx) {
        for (int i = 0; i < kGunCount; ++i) {
            EXPECT_EQ(wc->flags[static_cast<size_t>(i)], i == gunIdx) << kGuns[i].flag;
            EXPECT_EQ(wc->guns[static_cast<size_t>(i)]->activeSelf(), i == gunIdx) << kGuns[i].object;
        }
    }
};

TEST_F(WeaponChangeTest, RestoreLoadoutCarriesTheLoadoutGunAndPmOutsideOneToSixteen) {
    struct Case {
        int code;
        const char* firearm;
    };
    const Case cases[] = {{0, "PM"},  {17, "PM"}, {-1, "PM"},        {1, "Glock"}, {4, "AK"},
                          {7, "Lka"}, {13, "SVD"}, {14, "RemingtonMSR"}, {16, "MFCustom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        makeRig();
        PlayerDispatch::gun = c.code;
        const int expected = gunIndex(c.firearm);
        gun(expected).currentAmmo = 3;
        wc->RestoreLoadout();
        expectCarried(expected);
        EXPECT_EQ(gun(expected).currentAmmo, 30);
        EXPECT_TRUE(gun(expected).canshot);
        frames(1);
        EXPECT_TRUE(pickups().empty()) << "nothing was carried, nothing is dropped";
    }
    // The AKSUC, SVDC and Mosinka are never the loadout gun.
    for (int code = -1; code <= 17; ++code) {
        const int g = code >= 1 && code <= 16 ? gunByCode(code) : gunByCode(0);
        for (const char* never : {"AKSUC", "SVDC", "Mosinka"}) EXPECT_NE(g, gunIndex(never)) << code;
    }
}

TEST_F(WeaponChangeTest, DyingWithAPickedUpAkDropsItAndCarriesAFullPm) {
    makeRig();
    const int pm = gunIndex("PM"), ak = gunIndex("AK");
    PlayerDispatch::gun = 0;
    wc->RestoreLoadout();
    gun(pm).currentAmmo = 2;
    wc->RestoreLoadout();  // death with the loadout gun: nothing dropped, the magazine refilled
    frames(1);
    EXPECT_TRUE(pickups().empty());
    EXPECT_EQ(gun(pm).currentAmmo, 30);

    gun(pm).currentAmmo = 5;
    reflect::callOperation(*wc, "AK");  // taking the AK drops the PM
    expectCarried(ak);
    ASSERT_EQ(pickups().size(), 1u);
    EXPECT_EQ(pickups()[0]->gun(), pm);
    EXPECT_EQ(gun(pm).currentAmmo, 5) << "an inactive gun keeps its magazine";

    wc->RestoreLoadout();  // death
    expectCarried(pm);
    EXPECT_EQ(gun(pm).currentAmmo, 30);
    EXPECT_TRUE(gun(pm).canshot);
    frames(1);  // the old PM pickup vanishes now that the PM is carried
    auto lying = pickups();
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0]->gun(), ak);
    const Transform& t = lying[0]->transform();
    EXPECT_NEAR(t.position().x, scene().find("Player/Drop")->transform().position().x, 1e-5);
    EXPECT_NEAR(t.position().y, scene().find("Player/Drop")->transform().position().y, 1e-5);
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), scene().find("Player")->transform().rotation())), 1.0f, 1e-5)
        << "turned like the player";
}

TEST_F(WeaponChangeTest, EveryPickupOfTheCarriedGunVanishesAndOthersLieSixtySeconds) {
    makeRig();
    const int pm = gunIndex("PM"), ak = gunIndex("AK");
    PlayerDispatch::gun = 0;
    wc->RestoreLoadout();
    for (int g : {ak, ak, pm}) wc->drop(g);
    frames(1);
    ASSERT_EQ(pickups().size(), 2u) << "the PM pickup vanished: the PM is carried";
    reflect::callOperation(*wc, "AK");  // drops a fresh PM pickup
    frames(1);
    auto lying = pickups();
    ASSERT_EQ(lying.size(), 1u) << "both AK pickups vanished";
    EXPECT_EQ(lying[0]->gun(), pm);
    seconds(59.0f);
    EXPECT_EQ(pickups().size(), 1u);
    seconds(1.1f);
    EXPECT_TRUE(pickups().empty());
}

TEST_F(WeaponChangeTest, HeldFireButtonFiresAtTheDelayRoundedUpToWholeFrames) {
    constexpr float dt = 1.0f / 64.0f;  // exact in binary, so the frame counts are exact
    struct Case {
        float delay;
        int framesBetweenShots;
    };
    for (const Case c : {Case{0.1f, 7}, Case{0.25f, 16}, Case{0.05f, 4}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.delay);
        makeRig();
        PlayerDispatch::gun = 4;  // AK
        wc->RestoreLoadout();
        Firearm& ak = gun(gunIndex("AK"));
        ak.startTimeBtwShots = c.delay;
        frames(1, dt);
        scene().find("Hud/Fire")->getComponent<ShotRegulator>()->onDown();
        std::vector<int> shotFrames;
        for (int f = 0; f < 40 && ak.currentAmmo > 0; ++f) {
            const int before = ak.currentAmmo;
            frames(1, dt);
            if (ak.currentAmmo != before) shotFrames.push_back(f);
        }
        ASSERT_GE(shotFrames.size(), 3u);
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesBetweenShots);
        scene().find("Hud/Fire")->getComponent<ShotRegulator>()->onUp();
        const int held = ak.currentAmmo;
        frames(20, dt);
        EXPECT_EQ(ak.currentAmmo, held) << "released: no more shots";
    }
}

TEST_F(WeaponChangeTest, GunsOfOneCalibreShareTheReserve) {
    makeRig();
    PlayerDispatch::gun = 4;  // AK
    wc->RestoreLoadout();
    frames(1);
    Firearm& ak = gun(gunIndex("AK"));
    for (int i = 0; i < 5; ++i) ak.Shot(), ak.timeBtwShots = 0.0f;
    scene().find("Hud/Reload")->getComponent<ReloadRegulator>()->ReloadB();
    seconds(1.0f);
    EXPECT_EQ(ak.currentAmmo, 30);
    EXPECT_EQ(ammo->akammo, 85);
    frames(1);  // the carried gun writes the text each frame
    Text* text = scene().find("Hud/Cartridges")->getComponent<Text>();
    EXPECT_EQ(text->text, "30 / 85");

    Firearm& an = gun(gunIndex("AN"));
    an.currentAmmo = 12;
    reflect::callOperation(*wc, "AN");
    frames(2);
    EXPECT_EQ(text->text, "12 / 85") << "the AN shows the same, reduced reserve";
    scene().find("Hud/Reload")->getComponent<ReloadRegulator>()->ReloadB();
    seconds(1.0f);
    EXPECT_EQ(an.currentAmmo, 30);
    EXPECT_EQ(ammo->akammo, 67);
    EXPECT_EQ(ak.currentAmmo, 30) << "the AK's magazine stays as it was";
}

TEST_F(WeaponChangeTest, AReloadThatEndsLeavesTheGunAbleToFireWhatItHolds) {
    // A reload begun, then before it ends the shared reserve is drawn dry (another gun of the
    // calibre reloading from it), or the magazine is filled some other way: nothing is left to
    // top up, and still the gun fires the rounds it holds. Two reloads run on one dry reserve.
    struct Case {
        const char* what;
        int reserveMidway;  // the reserve written halfway through (-1: unchanged)
        int magazineMidway; // the magazine written halfway through (-1: unchanged)
        int expectMagazine;
    };
    const Case cases[] = {
        {"reserve drawn dry", 0, -1, 10},
        {"magazine filled", -1, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRig();
        PlayerDispatch::gun = 4;  // AK
        wc->RestoreLoadout();
        frames(1);
        Firearm& ak = gun(gunIndex("AK"));
        Firearm& an = gun(gunIndex("AN"));
        ak.currentAmmo = 10;
        an.currentAmmo = 20;
        ammo->akammo = 15;
        ReloadRegulator* reload = scene().find("Hud/Reload")->getComponent<ReloadRegulator>();
        reload->ReloadB();
        reload->ReloadB();  // pressed twice: two completions pending
        seconds(0.5f);
        EXPECT_FALSE(ak.canshot) << "reloading";
        if (c.reserveMidway >= 0) ammo->akammo = c.reserveMidway;
        if (c.magazineMidway >= 0) ak.currentAmmo = c.magazineMidway;
        seconds(1.0f);
        EXPECT_EQ(ak.currentAmmo, c.expectMagazine);
        EXPECT_TRUE(ak.canshot) << "the reload ended";
        ak.timeBtwShots = 0.0f;
        ak.Shot();
        EXPECT_EQ(ak.currentAmmo, c.expectMagazine - 1) << "and the gun fires";
        // The other gun of the calibre, reloading on the dry reserve, is not locked either.
        ammo->akammo = 0;
        reflect::callOperation(*wc, "AN");
        frames(1);
        an.canshot = false;  // as a reload begun before the reserve ran dry leaves it
        an.Reloadtime();
        EXPECT_TRUE(an.canshot);
        EXPECT_EQ(an.currentAmmo, 20);
    }
}

TEST(PlayerReserves, ThePlayersReservesAreTheDatas) {
    std::ifstream weapons((defaultDataDir() / "weapons.json").string());
    std::ifstream rig((defaultDataDir() / "templates" / "player_rig.json").string());
    ASSERT_TRUE(weapons.good() && rig.good());
    const json data = json::parse(weapons);
    const json playerRig = json::parse(rig);
    const json* player = nullptr;
    for (const json& c : playerRig["children"])
        if (c.value("name", "") == "Player") player = &c;
    ASSERT_NE(player, nullptr);
    const json* ammo = nullptr;
    for (const json& comp : (*player)["components"])
        if (comp.value("type", "") == "AmmoCount") ammo = &comp;
    ASSERT_NE(ammo, nullptr);
    for (const AmmoReserve& r : kAmmoReserves) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(data["reserves"].contains(r.name));
        EXPECT_EQ(ammo->value(r.name, 0), data["reserves"][r.name].get<int>());
    }
}

}  // namespace
}  // namespace pustosh::test
