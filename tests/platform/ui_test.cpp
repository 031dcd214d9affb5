// Interface widgets: canvas scaling and anchors, buttons, joysticks, text fields, draw/hit order.
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh {
namespace {

// Counts the operations the fixture's controls are bound to.
struct UiProbe : Component {
    int downs = 0, ups = 0, clicks = 0, submits = 0, oks = 0;
    void Down() { ++downs; }
    void Up() { ++ups; }
    void Click() { ++clicks; }
    void Submit() { ++submits; }
    void Ok() { ++oks; }
};

PUSTOSH_REGISTER {
    reflect::type<UiProbe>("UiProbe", "test")
        .op("Down", &UiProbe::Down)
        .op("Up", &UiProbe::Up)
        .op("Click", &UiProbe::Click)
        .op("Submit", &UiProbe::Submit)
        .op("Ok", &UiProbe::Ok);
}

// --- canvas and anchors ------------------------------------------------------------------

TEST(Canvas, ScalesUniformlyAndExtendsToFillTheWindow) {
    struct Case {
        glm::vec2 screen;
        float scale;
        glm::vec2 canvas;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}},
        {{1280, 960}, 2.0f / 3.0f, {1920, 1440}},   // 4:3: taller canvas
        {{2560, 1080}, 1.0f, {2560, 1080}},          // ultra-wide: wider canvas
        {{3840, 2160}, 2.0f, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_FLOAT_EQ(canvasScale(c.screen), c.scale);
        EXPECT_NEAR(canvasSize(c.screen).x, c.canvas.x, 1e-3);
        EXPECT_NEAR(canvasSize(c.screen).y, c.canvas.y, 1e-3);
        // The canvas covers the window exactly, and conversions go both ways.
        EXPECT_NEAR(canvasToScreen(canvasSize(c.screen), c.screen).x, c.screen.x, 1e-2);
        EXPECT_NEAR(canvasToScreen(canvasSize(c.screen), c.screen).y, c.screen.y, 1e-2);
        const glm::vec2 px{123.0f, 456.0f};
        EXPECT_NEAR(canvasToScreen(screenToCanvas(px, c.screen), c.screen).x, px.x, 1e-3);
        EXPECT_NEAR(canvasToScreen(screenToCanvas(px, c.screen), c.screen).y, px.y, 1e-3);
    }
}

class UiTest : public test::EngineTest {
protected:
    UiProbe* probe = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("ui/controls.json");
        probe = scene().find("Probe")->getComponent<UiProbe>();
        frames(1);
    }
    template <class T>
    T& widget(const std::string& path) {
        GameObject* o = scene().find("Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<T>();
    }
    // Screen point of a canvas point at the current window size.
    glm::vec2 px(glm::vec2 canvas) { return canvasToScreen(canvas, engine->input().screenSize); }
    glm::vec2 centreOf(const std::string& path) { return px(widget<Widget>(path).rect().center()); }
    Input& input() { return engine->input(); }
    void tap(glm::vec2 screen, int finger = 0) {
        input().touchDown(finger, screen);
        frames(1);
        input().touchUp(finger, screen);
        frames(1);
    }
};

TEST_F(UiTest, AnchorsStickToTheWindowAtTwoSizes) {
    struct Case {
        glm::vec2 screen;
        const char* path;
        CanvasRect rect;  // canvas units
    };
    const Case cases[] = {
        {{1920, 1080}, "Fire", {1670, 830, 200, 200}},
        {{1920, 1080}, "Move", {100, 680, 300, 300}},
        {{1920, 1080}, "Name", {660, 100, 600, 80}},
        {{1920, 1080}, "Window/Ok", {860, 740, 200, 80}},  // anchored on its parent's rectangle
        {{1280, 960}, "Fire", {1670, 1190, 200, 200}},      // canvas 1920x1440: still 50 from the corner
        {{1280, 960}, "Move", {100, 1040, 300, 300}},
        {{1280, 960}, "Name", {660, 100, 600, 80}},
        {{1280, 960}, "Window/Ok", {860, 920, 200, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " at " << c.screen.x << "x" << c.screen.y);
        input().screenSize = c.screen;
        const CanvasRect r = widget<Widget>(c.path).rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3);
        EXPECT_NEAR(r.w, c.rect.w, 1e-3);
        EXPECT_NEAR(r.h, c.rect.h, 1e-3);
    }
    // In window pixels, the bottom-right button keeps the same scaled margin to the corner.
    input().screenSize = {1280, 960};
    const CanvasRect s = canvasToScreen(widget<Widget>("Fire").rect(), input().screenSize);
    EXPECT_NEAR(s.x + s.w, 1280.0f - 50.0f * 2.0f / 3.0f, 1e-2);
    EXPECT_NEAR(s.y + s.h, 960.0f - 50.0f * 2.0f / 3.0f, 1e-2);
}

TEST_F(UiTest, BadAnchorInDataNamesTheField) {
    nlohmann::json doc = {{"objects", {{{"name", "W"}, {"components", {{{"type", "Button"}, {"anchor", "corner"}}}}}}}};
    try {
        load(doc, "bad.json");
        FAIL() << "a bad anchor was accepted";
    } catch (const reflect::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("anchor"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("corner"), std::string::npos) << e.what();
    }
}

// --- buttons ---------------------------------------------------------------------------------

TEST_F(UiTest, ButtonPressAndReleaseCallTheBoundOperations) {
    const glm::vec2 fire = centreOf("Fire");
    auto& button = widget<Button>("Fire");

    input().touchDown(0, fire);
    frames(1);
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 0);
    frames(3);  // holding does not repeat the press
    EXPECT_EQ(probe->downs, 1);
    input().touchUp(0, fire);
    frames(1);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->clicks, 1);

    // Released off the button: up, but no click. Cancelled: up, no click.
    input().touchDown(1, fire);
    frames(1);
    input().touchMove(1, fire - glm::vec2(400, 0));
    frames(1);
    input().touchUp(1, fire - glm::vec2(400, 0));
    frames(1);
    input().touchDown(2, fire);
    frames(1);
    input().touchCancel(2);
    frames(1);
    EXPECT_EQ(probe->downs, 3);
    EXPECT_EQ(probe->ups, 3);
    EXPECT_EQ(probe->clicks, 1);

    // A touch that starts elsewhere and slides onto the button presses nothing.
    input().touchDown(3, fire - glm::vec2(400, 0));
    frames(1);
    input().touchMove(3, fire);
    frames(1);
    input().touchUp(3, fire);
    frames(1);
    EXPECT_EQ(probe->downs, 3);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UiTest, TapShorterThanAFrameStillClicks) {
    const glm::vec2 fire = centreOf("Fire");
    input().touchDown(0, fire);
    input().touchUp(0, fire);
    frames(1);
    EXPECT_EQ(probe->downs, 1);
    frames(1);
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UiTest, HiddenButtonAnswersNothing) {
    const glm::vec2 fire = centreOf("Fire");
    GameObject& o = widget<Button>("Fire").gameObject();
    o.setActive(false);
    tap(fire);
    EXPECT_EQ(probe->downs + probe->ups + probe->clicks, 0);

    // Hidden while held: it lets go silently, and the later release reaches nothing.
    o.setActive(true);
    input().touchDown(0, fire);
    frames(1);
    EXPECT_EQ(probe->downs, 1);
    o.setActive(false);
    EXPECT_FALSE(widget<Button>("Fire").pressed());
    input().touchUp(0, fire);
    frames(1);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(probe->ups, 0);
    EXPECT_EQ(probe->clicks, 0);
    // Shown again it works as before.
    tap(fire);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UiTest, TouchesReachTheTopmostWidgetAtTheCurrentWindowSize) {
    // At 1280x960 the corner button is hit where it is drawn, in window pixels.
    input().screenSize = {1280, 960};
    tap({1280 - 60, 960 - 60});
    EXPECT_EQ(probe->clicks, 1);
    tap({1280 - 10, 960 - 10});  // inside the 50-unit margin: nothing
    EXPECT_EQ(probe->clicks, 1);

    input().screenSize = {1920, 1080};
    // The window (an image taking touches) covers the password field: the field is not focused,
    // and the window's own button answers.
    scene().find("Canvas/Window")->setActive(true);
    tap(centreOf("Password"));
    EXPECT_FALSE(widget<TextInput>("Password").focused());
    tap(centreOf("Window/Ok"));
    EXPECT_EQ(probe->oks, 1);

    // Draw order: parents before children, later siblings over earlier, `order` first.
    auto pos = [&](const std::string& path) {
        const auto& order = UiSystem::drawOrder(scene());
        Widget* w = &widget<Widget>(path);
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    EXPECT_LT(pos("Fire"), pos("Move"));
    EXPECT_LT(pos("Window"), pos("Window/Ok"));
    widget<Widget>("Fire").order = 5;
    frames(1);
    EXPECT_GT(pos("Fire"), pos("Window/Ok"));
    // Hidden widgets are not in the order at all.
    scene().find("Canvas/Window")->setActive(false);
    EXPECT_EQ(pos("Window"), static_cast<long>(UiSystem::drawOrder(scene()).size()));
}

TEST_F(UiTest, TouchesOnControlsAreMarkedForTheWorldToIgnore) {
    input().touchDown(0, centreOf("Fire"));
    input().touchDown(1, {900, 500});  // empty canvas
    frames(1);
    ASSERT_EQ(input().touches().size(), 2u);
    EXPECT_TRUE(input().touches()[0].overUi);
    EXPECT_FALSE(input().touches()[1].overUi);
    frames(1);  // still marked while held
    EXPECT_TRUE(input().touches()[0].overUi);
}

// --- joysticks -----------------------------------------------------------------------------------

TEST_F(UiTest, JoystickAxesFollowTheFingerClampedWithADeadZone) {
    auto& stick = widget<Joystick>("Move");
    const glm::vec2 c = stick.rect().center();  // radius 100, dead zone 0.2
    struct Case {
        glm::vec2 offset;  // canvas units from the centre, y down
        glm::vec2 axes;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},     {{0, -100}, {0, 1}},      {{0, 60}, {0, -0.6f}},
        {{-30, 40}, {-0.3f, -0.4f}}, {{300, 0}, {1, 0}},    {{300, 300}, {d, -d}},
        {{10, 5}, {0, 0}},        {{-19, 0}, {0, 0}},       {{0, 0}, {0, 0}},
    };
    input().touchDown(0, px(c));
    frames(1);
    EXPECT_EQ(stick.finger(), 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << k.offset.x << "," << k.offset.y);
        input().touchMove(0, px(c + k.offset));
        frames(1);
        EXPECT_NEAR(stick.Horizontal(), k.axes.x, 1e-4);
        EXPECT_NEAR(stick.Vertical(), k.axes.y, 1e-4);
        EXPECT_LE(glm::length(stick.knob()), stick.radius + 1e-3);
    }
    // Far outside the widget the same finger still steers; the knob stops at the rim.
    input().touchMove(0, px(c + glm::vec2(0, -900)));
    frames(1);
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-4);
    EXPECT_NEAR(stick.knob().y, -100.0f, 1e-3);
    // Released: axes and knob spring back.
    input().touchUp(0, px(c + glm::vec2(0, -900)));
    frames(1);
    EXPECT_EQ(stick.finger(), kNoFinger);
    EXPECT_EQ(stick.axes(), glm::vec2(0.0f));
    EXPECT_EQ(stick.knob(), glm::vec2(0.0f));
}

TEST_F(UiTest, TwoFingersOnTwoJoysticksAreIndependent) {
    auto& move = widget<Joystick>("Move");
    auto& aim = widget<Joystick>("Aim");
    const glm::vec2 mc = move.rect().center(), ac = aim.rect().center();
    input().touchDown(4, px(mc));
    input().touchDown(7, px(ac));
    frames(1);
    input().touchMove(4, px(mc + glm::vec2(80, 0)));
    input().touchMove(7, px(ac + glm::vec2(0, -50)));
    frames(1);
    EXPECT_EQ(move.finger(), 4);
    EXPECT_EQ(aim.finger(), 7);
    EXPECT_NEAR(move.Horizontal(), 0.8f, 1e-4);
    EXPECT_NEAR(move.Vertical(), 0.0f, 1e-4);
    EXPECT_NEAR(aim.Horizontal(), 0.0f, 1e-4);
    EXPECT_NEAR(aim.Vertical(), 0.5f, 1e-4);
    // A third finger landing on a held joystick takes nothing from it.
    input().touchDown(9, px(mc + glm::vec2(-60, 0)));
    frames(1);
    EXPECT_NEAR(move.Horizontal(), 0.8f, 1e-4);
    // Lifting one finger leaves the other joystick held.
    input().touchUp(4, px(mc + glm::vec2(80, 0)));
    frames(1);
    EXPECT_EQ(move.axes(), glm::vec2(0.0f));
    EXPECT_NEAR(aim.Vertical(), 0.5f, 1e-4);
}

TEST_F(UiTest, ScenarioOverrideHoldsTheAxesUntilReleased) {
    auto& stick = widget<Joystick>("Move");
    stick.setAxes(0.5f, -2.0f);
    EXPECT_EQ(stick.axes(), glm::vec2(0.5f, -1.0f));
    input().touchDown(0, px(stick.rect().center() + glm::vec2(-100, 0)));
    frames(3);
    EXPECT_EQ(stick.axes(), glm::vec2(0.5f, -1.0f));  // the finger does not override the override
    stick.setAxes(0, 0, false);
    frames(1);
    EXPECT_NEAR(stick.Horizontal(), -1.0f, 1e-4);  // back to the finger

    // Through the registry, as scenarios do: writing an axis holds it, "release" lets go.
    struct NoRefs : reflect::RefContext {
        GameObject* object(std::string_view) override { return nullptr; }
        std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
    } refs;
    reflect::setField(stick, "Horizontal", 0.25, refs);
    frames(1);
    EXPECT_TRUE(stick.overridden());
    EXPECT_FLOAT_EQ(reflect::getField(stick, "Horizontal").get<float>(), 0.25f);
    reflect::callOperation(stick, "release");
    frames(1);
    EXPECT_FALSE(stick.overridden());
    EXPECT_NEAR(stick.Horizontal(), -1.0f, 1e-4);
}

// --- text fields ------------------------------------------------------------------------------------

TEST_F(UiTest, TextInputTakesCyrillicAndMasksPasswords) {
    auto& name = widget<TextInput>("Name");
    auto& pass = widget<TextInput>("Password");
    tap(centreOf("Name"));
    ASSERT_TRUE(name.focused());
    EXPECT_EQ(UiSystem::focusedTextInput(scene()), &name);

    input().typeText("Привет");
    frames(1);
    EXPECT_EQ(name.text, "Привет");
    EXPECT_EQ(name.length(), 6);
    input().pressBackspace();
    frames(1);
    EXPECT_EQ(name.text, "Приве");  // one letter (two bytes) gone
    input().typeText(", мир!");
    frames(1);
    EXPECT_EQ(name.text, "Приве, мир!");

    // maxLength counts characters (12 here), never splitting a letter.
    input().typeText("ёжик");
    frames(1);
    EXPECT_EQ(name.text, "Приве, мир!ё");
    EXPECT_EQ(name.length(), 12);

    // Tapping the other field moves the focus; typing follows it.
    tap(centreOf("Password"));
    EXPECT_FALSE(name.focused());
    EXPECT_TRUE(pass.focused());
    input().typeText("пароль1");
    frames(1);
    EXPECT_EQ(pass.text, "пароль1");
    EXPECT_EQ(pass.displayText(), "•••••••");
    EXPECT_EQ(name.text, "Приве, мир!ё");

    // A tap on empty canvas drops the focus; typing then goes nowhere.
    tap({900, 600});
    EXPECT_EQ(UiSystem::focusedTextInput(scene()), nullptr);
    input().typeText("x");
    frames(1);
    EXPECT_EQ(pass.text, "пароль1");
}

TEST_F(UiTest, TextInputDropsBrokenBytesAndSubmitsOnEnter) {
    auto& name = widget<TextInput>("Name");
    name.focus(true);
    input().typeText("a\xD0\n\tб\xFF" "c");
    frames(1);
    EXPECT_EQ(name.text, "aбc");
    name.text = "ab";
    name.backspace();
    name.backspace();
    name.backspace();  // on an empty field: nothing
    EXPECT_EQ(name.text, "");

    input().pressEnter();
    frames(1);
    EXPECT_EQ(probe->submits, 1);
    EXPECT_FALSE(name.focused());

    // A hidden field loses the focus.
    name.focus(true);
    name.gameObject().setActive(false);
    EXPECT_FALSE(name.focused());
    EXPECT_EQ(UiSystem::focusedTextInput(scene()), nullptr);
}

}  // namespace
}  // namespace pustosh
