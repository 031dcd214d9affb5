// The controls in the two game scenes: the aim joystick moves the marker and turns the carried
// gun (its bullets leave toward the push) and the player faces the marker; a finger on the world
// gets a marker; the equipment control opens and closes its panel.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"
#include "state/take_buttons.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class ControlsInScenes : public EngineTest {
  protected:
    void open(const std::string& name) {
        engine->loadSceneNow(name);
        frames(2);
    }
    GameObject* carriedGun() {
        GameObject* rig = scene().find("PlayerRig/Player/Body/Hands/GunHolder/GunRig");
        if (!rig) return nullptr;
        for (GameObject* g : rig->children())
            if (g->activeSelf()) return g;
        return nullptr;
    }
};

TEST_F(ControlsInScenes, AimJoystickMovesTheMarkerTurnsTheGunAndThePlayerFacesTheMarker) {
    for (const char* name : {"world", "labs"}) {
        SCOPED_TRACE(name);
        open(name);
        GameObject* player = scene().findWithTag("Player");
        GameObject* marker = scene().find("PlayerRig/Scope");
        Joystick* aim = scene().find("PlayerRig/HUD/AimJoystick")->getComponent<Joystick>();
        ASSERT_TRUE(player && marker && aim);
        GameObject* gun = carriedGun();
        if (!gun) {  // the loadout gun, as after a death
            reflect::callOperation(*player->getComponent("WeaponChange"), "RestoreLoadout");
            gun = carriedGun();
        }
        ASSERT_NE(gun, nullptr) << "no gun is carried";

        const float startX = marker->transform().position().x;
        aim->setAxes(-1.0f, 0.1f);
        seconds(1.5f);
        EXPECT_LT(marker->transform().position().x, startX - 5.0f);
        const glm::vec3 up = gun->transform().up();
        EXPECT_LT(up.x, -0.9f);  // bullets leave to the left
        const glm::vec2 drawn =
            glm::normalize(glm::vec2(gun->transform().localToWorld() * glm::vec4(0, 1, 0, 0)));
        EXPECT_LT(drawn.x, -0.9f);  // and the gun is drawn pointing there
        ASSERT_LT(marker->transform().position().x, player->transform().position().x);
        EXPECT_NEAR(player->transform().eulerAngles().y, 180.0f, 1e-3f);

        aim->setAxes(1.0f, 0.0f);
        seconds(0.2f);
        EXPECT_GT(gun->transform().up().x, 0.99f);
        aim->setAxes(0.0f, 0.0f, false);
    }
}

TEST_F(ControlsInScenes, AFingerOnTheWorldGetsAMarker) {
    open("world");
    engine->input().touchDown(4, {960, 400});
    frames(1);
    GameObject* marker = scene().find("Touch4");
    ASSERT_NE(marker, nullptr);
    const glm::vec3 w = Camera::main(scene())->screenToWorld({960, 400});
    EXPECT_NEAR(marker->transform().position().x, w.x, 1e-3f);
    EXPECT_NEAR(marker->transform().position().y, w.y, 1e-3f);
    engine->input().touchUp(4, {960, 400});
    frames(1);
    EXPECT_EQ(scene().find("Touch4"), nullptr);
}

TEST_F(ControlsInScenes, EquipmentControlOpensAndClosesItsPanel) {
    for (const char* name : {"world", "labs"}) {
        SCOPED_TRACE(name);
        open(name);
        GameObject* panel = scene().find("Equipment/Panel");
        Button* toggle = scene().find("Equipment/Toggle")->getComponent<Button>();
        ASSERT_TRUE(panel && toggle);
        EXPECT_FALSE(panel->activeSelf());
        for (bool shown : {true, false, true}) {
            toggle->press();
            toggle->release(true);
            frames(1);
            EXPECT_EQ(panel->activeSelf(), shown);
        }
    }
}

}  // namespace
}  // namespace pustosh::test
