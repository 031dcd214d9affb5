// Input: touch phases across frames, actions from several controls, keyboard and gamepad
// bindings driving the same joysticks and buttons as touch, the bindings file's errors.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/input/sdl_input.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh {
namespace {

TEST(InputFrames, FingersGoDownAndUpOncePerFrame) {
    Input in;
    in.touchDown(3, {10, 10});
    in.touchMove(3, {12, 10});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);  // moved in its first frame: still Began
    EXPECT_EQ(in.touches()[0].position, glm::vec2(12, 10));
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.touchMove(3, {20, 15});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(8, 5));

    // Lifted and put down again between two frames: Ended first, the new touch next frame.
    in.touchUp(3, {20, 15});
    in.touchDown(3, {500, 500});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(500, 500));

    // A cancel ends the touch; events for fingers that are not down change nothing.
    in.touchCancel(3);
    in.touchMove(8, {1, 1});
    in.beginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputFrames, ActionsHeldByAnyOfTheirControlsAndSeenEvenWhenBrief) {
    Input in;
    in.setActionSource("move_left", 4, true);   // A
    in.setActionSource("move_left", 80, true);  // Left
    in.beginFrame();
    EXPECT_TRUE(in.actionPressed("move_left"));
    in.setActionSource("move_left", 4, false);
    in.beginFrame();
    EXPECT_TRUE(in.actionHeld("move_left"));  // Left still holds it
    EXPECT_FALSE(in.actionPressed("move_left"));
    in.setActionSource("move_left", 80, false);
    in.beginFrame();
    EXPECT_TRUE(in.actionReleased("move_left"));

    // Pressed and let go between two frames: held for one frame, then released.
    in.setAction("fire", true);
    in.setAction("fire", false);
    in.beginFrame();
    EXPECT_TRUE(in.actionPressed("fire"));
    in.beginFrame();
    EXPECT_TRUE(in.actionReleased("fire"));
    EXPECT_FALSE(in.actionHeld("fire"));

    // Two gamepads on one axis: the stronger wins; releaseAll lets go of everything.
    in.setAxisSource("move_x", 1, 0.3f);
    in.setAxisSource("move_x", 2, -0.7f);
    EXPECT_FLOAT_EQ(in.axis("move_x"), -0.7f);
    in.setAxisSource("move_x", 2, 0.0f);
    EXPECT_FLOAT_EQ(in.axis("move_x"), 0.3f);
    in.setActionSource("reload", 21, true);
    in.releaseAll();
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("move_x"), 0.0f);
    EXPECT_FALSE(in.actionHeld("reload"));
}

class KeysTest : public test::EngineTest {
protected:
    Joystick* move = nullptr;
    Joystick* aim = nullptr;
    Button* fire = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("ui/controls.json");
        move = scene().find("Canvas/Move")->getComponent<Joystick>();
        aim = scene().find("Canvas/Aim")->getComponent<Joystick>();
        fire = scene().find("Canvas/Fire")->getComponent<Button>();
        frames(1);
    }
    Input& input() { return engine->input(); }
    glm::vec2 px(glm::vec2 canvas) { return canvasToScreen(canvas, input().screenSize); }
};

TEST_F(KeysTest, KeyboardFeedsTheSameJoystickAxesAsTouch) {
    ASSERT_EQ(UiSystem::joystick(scene(), "move"), move);
    ASSERT_EQ(UiSystem::joystick(scene(), "aim"), aim);
    // The shipped bindings: D right, A / Left left, W / Space / Up up, IJKL aim.
    struct Case {
        std::vector<const char*> keys;
        glm::vec2 move, aim;
    };
    const Case cases[] = {
        {{"D"}, {1, 0}, {0, 0}},
        {{"A"}, {-1, 0}, {0, 0}},
        {{"Left"}, {-1, 0}, {0, 0}},
        {{"W"}, {0, 1}, {0, 0}},
        {{"Space"}, {0, 1}, {0, 0}},
        {{"D", "Space"}, {1, 1}, {0, 0}},
        {{"A", "D"}, {0, 0}, {0, 0}},
        {{"L", "I"}, {0, 0}, {1, 1}},
        {{"J", "K", "W"}, {0, 1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys[0] << " (+" << c.keys.size() - 1 << ")");
        for (auto* k : c.keys) injectKey(*engine, k, true);
        frames(1);
        EXPECT_EQ(move->axes(), c.move);
        EXPECT_EQ(aim->axes(), c.aim);
        for (auto* k : c.keys) injectKey(*engine, k, false);
        frames(1);
        EXPECT_EQ(move->axes(), glm::vec2(0.0f));
        EXPECT_EQ(aim->axes(), glm::vec2(0.0f));
    }
    // Two keys on one action: letting go of one keeps it.
    injectKey(*engine, "A", true);
    injectKey(*engine, "Left", true);
    injectKey(*engine, "A", false);
    frames(1);
    EXPECT_EQ(move->Horizontal(), -1.0f);
    injectKey(*engine, "Left", false);
    frames(1);
    EXPECT_EQ(move->Horizontal(), 0.0f);
    EXPECT_THROW(injectKey(*engine, "NoSuchKey", true), reflect::DataError);
}

TEST_F(KeysTest, TheStrongestSourceSteers) {
    const glm::vec2 c = move->rect().center();
    input().touchDown(0, px(c));
    input().touchMove(0, px(c + glm::vec2(-50, 0)));
    frames(1);
    EXPECT_NEAR(move->Horizontal(), -0.5f, 1e-4);
    injectKey(*engine, "D", true);  // full right beats a half-left finger
    frames(1);
    EXPECT_EQ(move->axes(), glm::vec2(1, 0));
    EXPECT_NEAR(move->knob().x, move->radius, 1e-4);  // the knob shows what steers
    injectKey(*engine, "D", false);
    frames(1);
    EXPECT_NEAR(move->Horizontal(), -0.5f, 1e-4);
    // A gamepad stick (the axes the bindings name) against the finger.
    input().setAxis("move_x", 0.9f);
    input().setAxis("move_y", 0.2f);
    frames(1);
    EXPECT_NEAR(move->Horizontal(), 0.9f, 1e-4);
    EXPECT_NEAR(move->Vertical(), 0.2f, 1e-4);
    input().setAxis("move_x", 0.0f);
    input().setAxis("move_y", 0.0f);
    input().touchUp(0, px(c));
    frames(1);
    EXPECT_EQ(move->axes(), glm::vec2(0.0f));
}

TEST_F(KeysTest, ActionKeysPressTheButtonsThatNameThem) {
    // F is bound to "fire"; the fixture's Fire button names that action.
    injectKey(*engine, "F", true);
    frames(1);
    EXPECT_TRUE(fire->pressed());
    EXPECT_EQ(fire->pressedBy(), kActionFinger);
    frames(2);
    EXPECT_TRUE(fire->pressed());
    injectKey(*engine, "F", false);
    frames(1);
    EXPECT_FALSE(fire->pressed());
    // Other actions reach the game through Input.
    injectKey(*engine, "R", true);
    injectKey(*engine, "Escape", true);
    frames(1);
    EXPECT_TRUE(input().actionPressed("reload"));
    EXPECT_TRUE(input().actionHeld("pause"));
    injectKey(*engine, "R", false);
    injectKey(*engine, "Escape", false);
    frames(1);
}

TEST(InputBindings, BadFilesAreRejectedWithTheEntryNamed) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"keyboard": {"fire": ["Fx9"]}})", "keyboard.fire"},
        {R"({"keyboard": {"fire": 5}})", "keyboard.fire"},
        {R"({"mouse": {}})", "mouse"},
        {R"({"gamepad": {"buttons": {"jump": ["zz"]}}})", "gamepad.buttons.jump"},
        {R"({"gamepad": {"triggers": {"fire": ["leftx"]}}})", "gamepad.triggers.fire"},
        {R"({"gamepad": {"sticks": {"move_x": "-righttrigger"}}})", "gamepad.sticks.move_x"},
        {R"({"gamepad": {"stickDeadZone": 2}})", "stickDeadZone"},
        {R"({"keyboard": )", "not valid JSON"},
    };
    const auto file = std::filesystem::temp_directory_path() / "pustosh_bad_input.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file) << c.text;
        try {
            loadInputBindings(file);
            ADD_FAILURE() << "accepted";
        } catch (const reflect::DataError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
    std::filesystem::remove(file);
    EXPECT_THROW(loadInputBindings(file), reflect::DataError);  // missing
    // The shipped file is good (and stays the one in use for the other tests).
    EXPECT_NO_THROW(loadInputBindings(defaultDataDir() / "input.json"));
}

}  // namespace
}  // namespace pustosh
