// The flashlight's battery: draining one level per battery step of light, recharging while off,
// an empty battery putting the light out, the first drain in the very frame the light comes on
// after a long rest, and the indicator left alone at full.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.hpp"
#include "world/fonar.hpp"

namespace pustosh::test {
namespace {

class FonarTest : public EngineTest {
  protected:
    Fonar* f = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
            {"name": "P", "components": [{"type": "Fonar", "fonarrr": "P/Beam", "ximfonar": "P/Glow",
              "starttimebtwbattery": 0.99}],
             "children": [{"name": "Beam", "active": false}, {"name": "Glow", "active": false}]}
        ]})");
        auto& c = doc["objects"][0]["components"][0];
        auto& kids = doc["objects"][0]["children"];
        for (int i = 0; i < 5; ++i) {
            const std::string n = "B" + std::to_string(i);
            c["battery" + std::to_string(i)] = "P/" + n;
            kids.push_back({{"name", n}, {"active", false}});
        }
        load(doc);
        f = scene().find("P")->getComponent<Fonar>();
    }
    bool lit() { return scene().find("P/Beam")->activeSelf() && scene().find("P/Glow")->activeSelf(); }
    bool dark() { return !scene().find("P/Beam")->activeSelf() && !scene().find("P/Glow")->activeSelf(); }
    int indicator() {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (scene().find("P/B" + std::to_string(i))->activeSelf()) {
                if (shown != -1) return -2;  // more than one
                shown = i;
            }
        return shown;
    }
};

TEST_F(FonarTest, LightDrainsOneLevelPerStepAndAnEmptyBatteryPutsItOut) {
    frames(20);  // full and off: nothing to do, the timer has run out
    EXPECT_EQ(indicator(), -1) << "at full the indicators are left as they were";
    f->Fonarr();
    EXPECT_TRUE(lit());
    EXPECT_TRUE(f->fonarvkl);
    frames(1);
    EXPECT_EQ(f->currentbattery, 4) << "the first drain comes in the frame the light is switched on";
    EXPECT_EQ(indicator(), 4);
    // (seconds more of light, level, lit): one level per step of 0.99 s, that is 50 frames.
    struct Step {
        float after;
        int level;
        bool on;
    };
    const Step steps[] = {
        {0.9f, 4, true}, {0.2f, 3, true}, {1.0f, 2, true}, {1.0f, 1, true}, {1.0f, 0, false}};
    for (const Step& s : steps) {
        seconds(s.after);
        SCOPED_TRACE("level " + std::to_string(s.level));
        EXPECT_EQ(f->currentbattery, s.level);
        EXPECT_EQ(indicator(), s.level);
        EXPECT_EQ(f->fonarvkl, s.on);
        EXPECT_EQ(s.on ? lit() : dark(), true);
    }
    // Empty: the button lights it again only until the next frame.
    f->Fonarr();
    EXPECT_TRUE(lit());
    frames(1);
    EXPECT_TRUE(dark());
    EXPECT_FALSE(f->fonarvkl);
}

TEST_F(FonarTest, RechargesWhileOffAndLeavesTheLastIndicatorAtFull) {
    f->currentbattery = 0;
    frames(1);
    EXPECT_EQ(f->currentbattery, 1) << "off and not full: the first step recharges at once";
    seconds(3.01f);
    EXPECT_EQ(f->currentbattery, 4);
    EXPECT_EQ(indicator(), 4);
    seconds(1.0f);
    EXPECT_EQ(f->currentbattery, 5);
    EXPECT_EQ(indicator(), 4) << "full leaves battery4 shown";
    seconds(5.0f);
    EXPECT_EQ(f->currentbattery, 5) << "never above full";
    EXPECT_FALSE(f->fonarvkl);
    EXPECT_TRUE(dark());
}

TEST_F(FonarTest, TheButtonFlipsTheLightWhateverTheBattery) {
    for (int level : {5, 3, 0}) {
        SCOPED_TRACE(level);
        f->currentbattery = level;
        f->fonarvkl = false;
        f->Fonarr();
        EXPECT_TRUE(f->fonarvkl);
        EXPECT_TRUE(lit());
        f->Fonarr();
        EXPECT_FALSE(f->fonarvkl);
        EXPECT_TRUE(dark());
    }
}

}  // namespace
}  // namespace pustosh::test
