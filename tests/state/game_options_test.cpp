// The options window: each control changes one stored option, within its range, and the change
// takes effect at once (volume, full screen, the joysticks of a game scene).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/services/player_options.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// The options live in the one SettingsStore instance, which outlives a single test, so the store
// is put in memory mode both before and after each test. Tests change options through the window's
// operations or by writing to the store.
class GameOptionsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::instance().useMemory();
    }
    void TearDown() override {
        SettingsStore::instance().useMemory();
        EngineTest::TearDown();
    }
    // Opens the window by activating its object directly, without going through a menu control.
    // The returned reference points into the loaded scene, so it must not be used after another
    // scene is loaded.
    Component& window() {
        engine->loadSceneNow("Menu");
        frames(1);
        GameObject* w = scene().find("Canvas/OptionsWindow");
        w->setActive(true);
        return *findOptions(*w);
    }
    // Matches on the registered type name, so the test needs no declaration of the window's class.
    // Gives null when no component matches.
    static Component* findOptions(GameObject& w) {
        for (auto& c : w.components())
            if (c->typeName() == "OptionsWindow") return c.get();
        return nullptr;
    }
    std::string label(const char* name) {
        return scene().find(std::string("Canvas/OptionsWindow/") + name)->getComponent<Text>()->text;
    }
};

TEST_F(GameOptionsTest, EachControlStepsItsOptionWithinRangeAndShowsIt) {
    struct Case {
        const char* op;
        int times;
        // A pointer to member, so that one loop can check whichever float option the case names.
        float PlayerOptions::*value;
        float expected;
        const char* labelName;
        const char* shown;
    };
    // The cases run in order on one window and each starts where the previous one left its option.
    // Volume goes 1.0 to 0.7 in three steps of 0.1, then down to 0 and back up to 1; the twenty
    // presses are more than any range needs, so they show the stop at its end. ButtonSmaller gives
    // 1.3 only because ButtonBigger has just reached 1.4.
    const Case cases[] = {
        {"VolumeDown", 3, &PlayerOptions::volume, 0.7f, "VolumeValue", "70 %"},
        {"VolumeDown", 20, &PlayerOptions::volume, 0.0f, "VolumeValue", "0 %"},
        {"VolumeUp", 20, &PlayerOptions::volume, 1.0f, "VolumeValue", "100 %"},
        {"JoystickBigger", 2, &PlayerOptions::joystickSize, 1.2f, "SizeValue", "120 %"},
        {"JoystickSmaller", 20, &PlayerOptions::joystickSize, PlayerOptions::kMinSize, "SizeValue", "60 %"},
        {"OpacityDown", 20, &PlayerOptions::joystickOpacity, PlayerOptions::kMinOpacity, "OpacityValue",
         "20 %"},
        {"OpacityUp", 3, &PlayerOptions::joystickOpacity, 0.5f, "OpacityValue", "50 %"},
        {"ButtonBigger", 20, &PlayerOptions::buttonSize, PlayerOptions::kMaxSize, "ButtonSizeValue", "140 %"},
        {"ButtonSmaller", 1, &PlayerOptions::buttonSize, 1.3f, "ButtonSizeValue", "130 %"},
        {"ButtonOpacityDown", 4, &PlayerOptions::buttonOpacity, 0.6f, "ButtonOpacityValue", "60 %"},
    };
    Component& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        for (int i = 0; i < c.times; ++i) reflect::callOperation(w, c.op);
        // Read back from the store, not from the window, so this proves the option was saved. The
        // tolerance absorbs the rounding of repeated float steps.
        EXPECT_NEAR(readOptions(SettingsStore::instance()).*c.value, c.expected, 1e-5);
        EXPECT_EQ(label(c.labelName), c.shown);
    }
    // The last volume case ended at 1.0, and no frame runs between the operation and this check or
    // the next one, so the mixer has to follow within the call itself.
    EXPECT_NEAR(engine->audio().masterVolume(), 1.0f, 1e-5) << "the volume took effect";
    reflect::callOperation(w, "VolumeDown");
    EXPECT_NEAR(engine->audio().masterVolume(), 0.9f, 1e-5);

    EXPECT_FALSE(engine->fullscreen);
    reflect::callOperation(w, "FullscreenToggle");
    EXPECT_TRUE(engine->fullscreen);
    // The labels show the Russian words for on ("Вкл.") and off ("Выкл.").
    EXPECT_EQ(label("FullscreenValue"), "Вкл.");
    reflect::callOperation(w, "ControlsToggle");
    EXPECT_FALSE(readOptions(SettingsStore::instance()).controlsShown);
    EXPECT_EQ(label("ControlsValue"), "Выкл.");
    // Checked before its own toggle, so it also shows that the two toggles above left the shake
    // option on.
    EXPECT_EQ(label("ShakeValue"), "Вкл.");
    reflect::callOperation(w, "ShakeToggle");
    EXPECT_FALSE(readOptions(SettingsStore::instance()).screenShake);
    EXPECT_EQ(label("ShakeValue"), "Выкл.");
}

TEST_F(GameOptionsTest, EveryRowOfTheWindowFitsInsideItWithoutOverlapping) {
    GameObject& win = window().gameObject();
    const glm::vec2 canvas{1920.0f, 1080.0f};
    const CanvasRect box = win.getComponent<Image>()->rect(canvas);
    std::vector<std::pair<std::string, CanvasRect>> rows;
    for (GameObject* c : win.children())
        if (Widget* w = c->getComponent<Widget>()) rows.emplace_back(c->name, w->rect(canvas));
    // Guards the loops below, which would pass without checking anything if the window had no
    // widget children.
    ASSERT_GE(rows.size(), 30u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const CanvasRect& a = rows[i].second;
        EXPECT_TRUE(a.x >= box.x && a.y >= box.y && a.x + a.w <= box.x + box.w && a.y + a.h <= box.y + box.h)
            << rows[i].first;
        // Starting at i + 1 visits each pair once and never compares a row with itself.
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const CanvasRect& b = rows[j].second;
            // Strict comparisons let neighbours share an edge: a row ending at 100 and one
            // starting at 100 do not overlap.
            EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                << rows[i].first << " overlaps " << rows[j].first;
        }
    }
}

TEST_F(GameOptionsTest, GameScenesApplyTheFireAndReloadButtonsSizeAndOpacity) {
    for (const char* name : {"world", "labs"}) {
        SCOPED_TRACE(name);
        // Default options have to be in place before the scene loads, because the sizes measured
        // below serve as the unscaled reference.
        writeOptions(SettingsStore::instance(), PlayerOptions{});
        engine->loadSceneNow(name);
        frames(2);
        for (const char* path : {"PlayerRig/HUD/WeaponHud/uishot", "PlayerRig/HUD/WeaponHud/uireload"}) {
            SCOPED_TRACE(path);
            GameObject* o = scene().find(path);
            ASSERT_NE(o, nullptr);
            Button* b = o->getComponent<Button>();
            Text* caption = o->findChild("Label")->getComponent<Text>();
            const glm::vec2 size = b->size;
            const float alpha = b->color.a, font = caption->fontSize;
            const CanvasRect before = b->rect();
            PlayerOptions opts;
            opts.buttonSize = 0.8f;
            opts.buttonOpacity = 0.4f;
            writeOptions(SettingsStore::instance(), opts);
            // The scene picks up the stored options during a frame, so one must pass before the
            // button changes.
            frames(1);
            EXPECT_NEAR(b->size.x, size.x * 0.8f, 1e-3);
            EXPECT_NEAR(b->color.a, alpha * 0.4f, 1e-5);
            EXPECT_NEAR(caption->fontSize, font * 0.8f, 1e-3);
            // It shrinks toward its anchored corner, the bottom right of the screen.
            const CanvasRect after = b->rect();
            EXPECT_NEAR(after.x + after.w, before.x + before.w, 1e-3);
            EXPECT_NEAR(after.y + after.h, before.y + before.h, 1e-3);
            // Going back to the defaults must restore the full size. That holds only if the factor
            // is applied to the original size: multiplying the current size would leave it at 0.8
            // after a factor of 1. It also gives the next button an unscaled start.
            writeOptions(SettingsStore::instance(), PlayerOptions{});
            frames(1);
            EXPECT_NEAR(b->size.x, size.x, 1e-3);
        }
    }
}

TEST_F(GameOptionsTest, GameScenesApplyJoystickSizeOpacityAndVisibilityAtOnce) {
    engine->loadSceneNow("world");
    frames(2);
    Joystick* move = UiSystem::joystick(scene(), "move");
    ASSERT_NE(move, nullptr);
    const glm::vec2 size = move->size;
    // Taken under the default options, as the reference for the factors below.
    const float radius = move->radius, alpha = move->color.a;
    PlayerOptions o;
    o.joystickSize = 1.4f;
    o.joystickOpacity = 0.5f;
    writeOptions(SettingsStore::instance(), o);
    frames(1);
    EXPECT_NEAR(move->size.x, size.x * 1.4f, 1e-3);
    EXPECT_NEAR(move->radius, radius * 1.4f, 1e-3);
    EXPECT_NEAR(move->color.a, alpha * 0.5f, 1e-5);
    // Size 1.4 and opacity 0.5 stay set in the same record, so the zero alpha below comes from the
    // hiding alone.
    o.controlsShown = false;
    writeOptions(SettingsStore::instance(), o);
    frames(1);
    EXPECT_EQ(move->color.a, 0.0f);
    EXPECT_EQ(move->knobColor.a, 0.0f);
    EXPECT_TRUE(move->isActiveAndEnabled()) << "hidden controls still answer keys and pads";
    // Hand-edited values out of range are held to it.
    SettingsStore::instance().set("joystick_size", "9");
    // The text went straight into the store under its key, past writeOptions, so the limit has to
    // be applied when the options are read. The controls are still hidden here, yet the size keeps
    // following.
    frames(1);
    EXPECT_NEAR(move->size.x, size.x * PlayerOptions::kMaxSize, 1e-3);
}

}  // namespace
}  // namespace pustosh::test
