// The level display on the shipped level window: the experience bands and their edges, the
// levels that are skipped, negative experience, the labels one frame behind, the weapon lock
// overlays (the PKM's is only ever hidden), and the booster's icon, marker and information panel.
#include <gtest/gtest.h>

#include "platform/ui/widgets.hpp"
#include "progression/booster.hpp"
#include "progression/player_level.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

class Level : public EngineTest {
  protected:
    PlayerLevel* level = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        load(
            json::parse(R"({"objects": [{"template": "progression/level_window", "name": "LevelWindow"}]})"));
        level = scene().find("LevelWindow")->getComponent<PlayerLevel>();
        ASSERT_NE(level, nullptr);
        frames(1);  // the creation step, with no experience yet
    }
    bool locked(const char* weapon) {
        return scene().find(std::string("LevelWindow/Weapons/") + weapon + "/Lock")->activeSelf();
    }
    std::string label(const char* name) {
        return scene().find(std::string("LevelWindow/") + name)->getComponent<Text>()->text;
    }
};

TEST_F(Level, BandsGiveLevelAndNextBandStartAtTheirEdges) {
    struct Case {
        int exp, level, need;
    };
    const Case cases[] = {{0, 1, 30},         {29, 1, 30},        {30, 2, 80},        {79, 2, 80},
                          {80, 3, 170},       {1769, 11, 1770},   {2079, 12, 2080},   {2080, 14, 2440},
                          {76999, 47, 77000}, {77000, 49, 85000}, {84999, 49, 85000}, {94999, 50, 95000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        PlayerDispatch::exp = c.exp;
        frames(1);
        EXPECT_EQ(level->exp, c.exp);
        EXPECT_EQ(level->level, c.level);
        EXPECT_EQ(level->need, c.need);
    }
    // No band reaches level 13 or 48.
    for (const LevelBand& b : kLevelBands) {
        EXPECT_NE(b.level, 13);
        EXPECT_NE(b.level, 48);
    }
}

TEST_F(Level, PastTheLastBandAndBelowZeroLevelAndNeedStay) {
    PlayerDispatch::exp = 2100;
    frames(1);
    ASSERT_EQ(level->level, 14);
    for (int exp : {95000, 2000000000, -1, -50000}) {
        SCOPED_TRACE(exp);
        PlayerDispatch::exp = exp;
        frames(2);
        EXPECT_EQ(level->exp, exp);  // copied and shown
        EXPECT_EQ(label("Exp"), std::to_string(exp));
        EXPECT_EQ(level->level, 14);
        EXPECT_EQ(level->need, 2440);
    }
}

TEST_F(Level, LabelsShowThePreviousFramesNumbers) {
    frames(1);
    PlayerDispatch::exp = 85;
    frames(1);
    EXPECT_EQ(label("Exp"), "0");
    EXPECT_EQ(label("Level"), "1");
    EXPECT_EQ(label("Need"), "30");
    frames(1);
    EXPECT_EQ(label("Exp"), "85");
    EXPECT_EQ(label("Level"), "3");
    EXPECT_EQ(label("Need"), "170");
}

TEST_F(Level, OverlaysFollowTheirThresholdsAndThePkmOneStaysHidden) {
    // Hidden within the very frame the band is reached, and kept hidden from then on.
    PlayerDispatch::exp = 80;
    frames(1);
    EXPECT_FALSE(locked("glock"));
    EXPECT_TRUE(locked("mpf"));
    frames(1);
    EXPECT_FALSE(locked("glock"));

    // A run of experience values, each held two frames (the overlays use the experience as it
    // stood after the previous frame): which of four overlays are shown after it.
    struct Step {
        int exp;
        bool glock, pkm, svd, gauss;
    };
    const Step steps[] = {{79, true, true, true, true},        {29599, false, true, true, true},
                          {29600, false, false, true, true},   {0, true, false, true, true},
                          {85000, false, false, false, false}, {84999, false, false, false, true},
                          {-5, true, false, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.exp);
        PlayerDispatch::exp = s.exp;
        frames(2);
        EXPECT_EQ(locked("glock"), s.glock);
        EXPECT_EQ(locked("pkm"), s.pkm);
        EXPECT_EQ(locked("svd"), s.svd);
        EXPECT_EQ(locked("gauss"), s.gauss);
    }
}

TEST_F(Level, BoosterIconMarkerAndInformationPanel) {
    GameObject* owned = scene().find("LevelWindow/Booster/Owned");
    GameObject* offer = scene().find("LevelWindow/Booster/Offer");
    GameObject* info = scene().find("LevelWindow/Booster/InfoPanel");
    EXPECT_FALSE(owned->activeSelf());
    EXPECT_FALSE(info->activeSelf());
    Booster::expbooster = true;
    seconds(1.1f);
    EXPECT_TRUE(owned->activeSelf());
    EXPECT_FALSE(offer->activeSelf());
    seconds(1.0f);
    // No profile writer here: nothing is written and the marker is left for a Booster that has one
    // (the profile tests write it).
    EXPECT_FALSE(Booster::createdtrue);

    auto* hold = scene().find("LevelWindow/Booster/Info")->getComponent<Button>();
    hold->press();
    frames(1);
    EXPECT_TRUE(info->activeSelf());
    hold->release();
    EXPECT_FALSE(scene().find("LevelWindow/Booster/Info")->getComponent<BoosterOpen>()->Pressed);
    frames(1);
    EXPECT_FALSE(info->activeSelf());
}

TEST_F(Level, WithoutTheBoosterTheOfferStays) {
    seconds(2.5f);
    EXPECT_FALSE(scene().find("LevelWindow/Booster/Owned")->activeSelf());
    EXPECT_TRUE(scene().find("LevelWindow/Booster/Offer")->activeSelf());
}

}  // namespace
}  // namespace pustosh::test
