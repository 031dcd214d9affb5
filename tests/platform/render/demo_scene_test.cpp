// The demo scene headless: the box falls onto the ground, the movement joystick drives it, the
// jump button lifts it, the aim joystick turns its pointer.
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using DemoSceneTest = EngineTest;

TEST_F(DemoSceneTest, TheBoxLandsAndFollowsTheJoysticksAndTheButton) {
    engine->loadSceneNow("demo");
    GameObject* box = scene().find("Box");
    ASSERT_NE(box, nullptr);
    seconds(2.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);  // resting on the ground's top at y = 0
    const float x0 = box->transform().position().x;

    auto* move = scene().find("HUD/MoveStick")->getComponent<Joystick>();
    move->setAxes(1.0f, 0.0f);
    seconds(1.0f);
    EXPECT_NEAR(box->transform().position().x - x0, 4.0f, 0.3f);  // speed 4 for a second
    move->setAxes(0.0f, 0.0f, false);
    seconds(0.2f);

    scene().find("HUD/JumpButton")->getComponent<Button>()->press();
    frames(3);
    EXPECT_GT(box->getComponent<Rigidbody2D>()->velocity().y, 3.0f);
    EXPECT_GT(box->transform().position().y, 0.55f);

    auto* aim = scene().find("HUD/AimStick")->getComponent<Joystick>();
    aim->setAxes(0.0f, 1.0f);
    frames(2);
    EXPECT_NEAR(scene().find("Box/Arrow")->transform().localEulerAngles().z, 90.0f, 0.5f);
}

}  // namespace
}  // namespace pustosh::test
