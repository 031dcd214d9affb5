// The admin spawn panel: every button creates its own template at the point tagged
// "adminspawnpoint" with that point's rotation, as often as pressed; what it creates is a
// working gun, suit or artifact (taken through its own take button); the development key opens
// the panel. (That a release build has none of it is the cli_dev_tools test.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/transform.hpp"
#include "platform/ui/widgets.hpp"
#include "progression/art_dispatch.hpp"
#include "support/engine_fixture.hpp"
#include "tools/admin_panel_dev.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

// Builds a small scene with a floor, the player rig, the artifact controls, the panel and a tagged
// spawn point six units from the rig, so that what the panel creates stays out of the player's
// reach until walkTo moves him there.
class AdminPanelTest : public EngineTest {
  protected:
    adminpanel* panel = nullptr;
    GameObject* player = nullptr;
    // Must equal the position of AdminSpawnPoint in the scene below, since atPoint() compares
    // against this constant and not against the object.
    const glm::vec3 point{6.0f, 0.4f, 0.0f};

    void SetUp() override {
        EngineTest::SetUp();
        // The spawn point is turned by 180 degrees about y, so a template created with no rotation
        // can be told from one that took the point's rotation.
        load(nlohmann::json::parse(R"({"objects": [
            {"name": "Floor", "tag": "Zemlya", "layer": "Ground", "position": [0, -0.5],
             "components": [{"type": "BoxCollider2D", "size": [200, 1]}]},
            {"template": "player_rig", "name": "PlayerRig", "position": [0, 0]},
            {"template": "progression/artifact_controls", "name": "ArtifactControls"},
            {"template": "tools/admin_panel", "name": "AdminPanel", "requires": "adminpanel"},
            {"name": "AdminSpawnPoint", "tag": "adminspawnpoint", "position": [6, 0.4], "rotation": [0, 180, 0]}
        ]})"));
        frames(2);
        panel = scene().find("AdminPanel")->getComponent<adminpanel>();
        player = scene().find("PlayerRig/Player");
    }
    // The roots standing exactly at the spawn point.
    std::multiset<std::string> atPoint() {
        // A multiset, because two presses create two roots with the same name and a set would
        // merge them into one.
        std::multiset<std::string> out;
        for (GameObject* r : scene().roots())
            if (r && r->alive() &&
                glm::all(glm::lessThan(glm::abs(r->transform().position() - point), glm::vec3(1e-4f))) &&
                r->name != "AdminSpawnPoint")
                out.insert(r->name);
        return out;
    }
    void press(const char* path) {
        auto* b = scene().find(path)->getComponent<Button>();
        // Checks the parents too, so a button inside a hidden window fails here. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << path;
        b->press();
        b->release();
    }
    void walkTo(float x) {
        // Places the player directly instead of steering him; the frames that follow let the
        // triggers at the new place take effect.
        player->transform().setPosition({x, 1.05f, 0});
        frames(3);
    }
};

TEST_F(AdminPanelTest, EveryButtonCreatesItsOwnTemplateAtTheSpawnPointEachTimeItIsPressed) {
    ASSERT_NE(panel->spawnpoint.get(), nullptr);
    std::set<std::string> made;
    for (int i = 0; i < kAdminEntries; ++i) {
        const AdminEntry& e = kAdminTable[i];
        SCOPED_TRACE(e.op);
        const nlohmann::json field = reflect::getField(*panel, e.field);
        ASSERT_TRUE(field.is_string()) << "the panel's template " << e.field << " is set";
        // Both counts are taken with no frame between them, so the new objects are still exactly
        // at the point and have not begun to fall.
        const auto before = atPoint();
        reflect::callOperation(*panel, e.op);
        reflect::callOperation(*panel, e.op);
        const auto after = atPoint();
        ASSERT_EQ(after.size(), before.size() + 2) << "two presses, two objects";
        std::string name;
        // The created name is the one whose count grew by two, for example from 0 to 2. If the two
        // presses had made objects with different names, none would match and the name would stay
        // empty.
        for (const auto& n : after)
            if (after.count(n) == before.count(n) + 2) name = n;
        ASSERT_FALSE(name.empty());
        // The insert reports false when an earlier entry used the same template, which would mean
        // two buttons creating the same thing.
        EXPECT_TRUE(made.insert(field.get<std::string>()).second) << "each button its own template";
        // Turned like the point.
        for (GameObject* r : scene().roots())
            if (r && r->name == name) {
                EXPECT_NEAR(r->transform().eulerAngles().y, 180.0f, 1e-3f);
                break;
            }
        // Clear the point for the next entry.
        for (GameObject* r : scene().roots())
            if (r && r->name == name) scene().destroy(r);
        frames(1);
    }
    // Each entry adds one distinct template, so this also pins the table's length: a new entry
    // needs a new number here.
    EXPECT_EQ(made.size(), 51u);
}

TEST_F(AdminPanelTest, WhatItCreatesIsAWorkingGunSuitAndArtifact) {
    // Through the panel's own buttons, opened by the development key.
    EXPECT_FALSE(scene().find("AdminPanel/Window")->activeSelf());
    engine->input().setAction("admin_panel", true);
    frames(1);
    engine->input().setAction("admin_panel", false);
    frames(1);
    ASSERT_TRUE(scene().find("AdminPanel/Window")->activeSelf()) << "F9 opens the panel";
    // All three are created at the same point, so a single walk to x = 6 brings the player into
    // each of them, and each is then taken through its own button.
    press("AdminPanel/Window/Ak");
    press("AdminPanel/Window/Zaryaf");
    press("AdminPanel/Window/ArtOne");
    frames(1);
    walkTo(6.0f);
    press("PlayerRig/HUD/WeaponHud/TakeButtons/AKbutton/Take");
    frames(2);
    EXPECT_EQ(player->getComponent<WeaponChange>()->carried(), gunBySelect("AK")) << "the gun taken";
    auto* suitButton = scene().findWithTag("ZFbutton");
    ASSERT_NE(suitButton, nullptr);
    press("PlayerRig/HUD/SuitButtons/ZFbutton/Take");
    frames(2);
    EXPECT_TRUE(player->getComponent<ArmorChanger>()->worn(suitByCode("ZF"))) << "the suit worn";
    press("ArtifactControls/Take1/Button");
    frames(2);
    // The counter is static and starts afresh with the registry reset in SetUp, so 1 means that
    // exactly one artifact was taken in this test.
    EXPECT_EQ(ArtDipatch::art1, 1) << "the artifact counted";
}

}  // namespace
}  // namespace pustosh::test
