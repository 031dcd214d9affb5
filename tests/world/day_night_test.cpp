// The day-and-night cycle of the shipped global light: the animation's events at their times,
// what nightfall and daybreak show and hide, one artifact per nightfall at a point of its family;
// and rain: rolls while rain is allowed, never in the laboratories, its durations.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/scene/template.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"
#include "world/day_night.hpp"
#include "world/rain.hpp"

namespace pustosh::test {
namespace {

// Runs the engine for set stretches of time and reads the public state of DayNight and Rain
// afterwards. The first fixture loads the world/day_night template and either lets its animation
// raise the events or calls Night and Day directly, then looks at the child objects and at the
// artifact roots left in the scene. The second builds a light and a player by hand and writes
// canitrains itself, so rain is checked without waiting for the cycle.
class DayNightTest : public EngineTest {
  protected:
    DayNight* dn = nullptr;
    GameObject* light = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        load(nlohmann::json::parse(
            R"({"objects": [{"template": "world/day_night", "name": "GlobalLight"}]})"));
        light = scene().find("GlobalLight");
        dn = light->getComponent<DayNight>();
    }
    bool shown(const char* child) { return scene().find(std::string("GlobalLight/") + child)->activeSelf(); }
    // Artifacts lying in the scene (roots made from the progression/artifact* templates).
    int artifacts() {
        int n = 0;
        // rfind from position 0 makes this a prefix match: Artifact6 counts, a name with the word
        // further in does not.
        for (GameObject* r : scene().roots())
            if (r && r->name.rfind("Artifact", 0) == 0) ++n;
        return n;
    }
};

TEST_F(DayNightTest, EventsFireAtTheirAnimationTimesAndTheCycleRepeats) {
    // (seconds into the run, night, rain allowed): just before and just after each key moment.
    struct Step {
        float at;
        bool night, can;
    };
    // One cycle lasts 480 s: rain is allowed at 30, refused at 200, night falls at 240, rain is
    // allowed again at 300 and refused at 420, day breaks at 450. The last four entries belong to
    // the second pass: 510 = 480 + 30 and 720 = 480 + 240.
    const Step steps[] = {
        {29.9f, false, false},  {30.1f, false, true},  {199.9f, false, true},  {200.1f, false, false},
        {239.9f, false, false}, {240.1f, true, false}, {299.9f, true, false},  {300.1f, true, true},
        {419.9f, true, true},   {420.1f, true, false}, {449.9f, true, false},  {450.1f, false, false},
        {509.9f, false, false}, {510.1f, false, true}, {719.9f, false, false}, {720.1f, true, false}};
    const float dt = 0.05f;
    double t = 0.0;
    for (const Step& s : steps) {
        // t carries over between steps, so their times must rise. The margin of 0.1 s around each
        // event is two frames, so stopping one frame late through rounding still lands on the
        // right side.
        while (t + 1e-6 < s.at) {
            engine->frame(dt);
            t += dt;
        }
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(dn->night, s.night);
        EXPECT_EQ(dn->canitrains, s.can);
    }
    EXPECT_EQ(artifacts(), 2) << "two nightfalls, one artifact each";
}

TEST_F(DayNightTest, NightfallLightsTheLampsAndDaybreakPutsThemOut) {
    const char* nightOn[] = {"NightAmbient", "NightOkr", "LampaCS", "Projector1", "Projector2", "Projector3"};
    const char* dayOn[] = {"DayAmbient", "DayOkr"};
    // Called ahead of the animation: the test runs about 3.1 s, well short of the first event at
    // 30 s.
    dn->Night();
    for (const char* o : nightOn) EXPECT_TRUE(shown(o)) << o;
    for (const char* o : dayOn) EXPECT_FALSE(shown(o)) << o;
    EXPECT_TRUE(shown("ArtsBegin"));
    seconds(2.9f);
    EXPECT_TRUE(shown("ArtsBegin"));
    seconds(0.2f);
    EXPECT_FALSE(shown("ArtsBegin")) << "the notice stays 3 seconds";
    dn->Day();
    for (const char* o : nightOn) EXPECT_FALSE(shown(o)) << o;
    for (const char* o : dayOn) EXPECT_TRUE(shown(o)) << o;
    EXPECT_FALSE(dn->night);
    EXPECT_EQ(artifacts(), 1) << "the night's artifact stays after daybreak";
}

TEST_F(DayNightTest, EachNightfallCreatesOneArtifactOfTheDrawnFamilyAtOneOfItsPoints) {
    // The order must match spawnint: 0 is biot, 1 electrat, 2 ogont.
    const std::array<Ref<GameObject>, 4>* points[] = {&dn->biot, &dn->electrat, &dn->ogont};
    std::set<std::string> seen;
    for (int night = 1; night <= 40; ++night) {
        // The search below starts at this index, which relies on new roots being appended, so
        // earlier artifacts are not taken for tonight's.
        const size_t before = scene().roots().size();
        dn->Night();
        frames(1);
        ASSERT_EQ(artifacts(), night) << "exactly one new artifact, the earlier ones stay";
        GameObject* made = nullptr;
        for (size_t i = before; i < scene().roots().size(); ++i)
            if (GameObject* r = scene().roots()[i]; r && r->name.rfind("Artifact", 0) == 0) made = r;
        ASSERT_NE(made, nullptr);
        // spawnint indexes points below, so a value out of range has to end the test here.
        ASSERT_GE(dn->spawnint, 0);
        ASSERT_LE(dn->spawnint, 2);
        // bio, electra, ogon: kinds 1-3, 4-6, 7-9
        const std::string expected = "Artifact" + std::to_string(dn->spawnint * 3 + dn->bioint + 1);
        // With spawnint 1 and bioint 2 the number is 1 * 3 + 2 + 1 = 6, so the name is Artifact6.
        EXPECT_EQ(made->name, expected);
        const GameObject* point = (*points[dn->spawnint])[static_cast<size_t>(dn->biotint)].get();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(made->transform().position(), point->transform().position());
        seen.insert(expected + "@" + std::to_string(dn->biotint));
    }
    // Nine kinds at four points make 36 pairs. A draw stuck on one family, or on one kind per
    // family, could reach only 3 * 4 = 12, and one stuck on a single point only 9, so more than 12
    // shows that all three draws vary.
    EXPECT_GT(seen.size(), 12u) << "the draws spread over templates and points";
}

class RainTest : public EngineTest {
  protected:
    Rain* rain = nullptr;
    DayNight* dn = nullptr;
    GameObject* fx = nullptr;

    void make(bool laboratories) {
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
            {"name": "Light", "tag": "GlobalLight2D", "components": [{"type": "DayNight"}]},
            {"name": "Player", "tag": "Player", "components": [
                {"type": "Player"}, {"type": "Rain", "rain": "Player/Rain", "globallight": "Light", "starttimebtwrain": 10,
                 "timebtwrain": 10}],
             "children": [{"name": "Rain"}]}
        ]})");
        // The laboratory flag belongs to the Player component, the first one of the second object,
        // not to Rain.
        doc["objects"][1]["components"][0]["laboratories"] = laboratories;
        load(doc);
        rain = scene().find("Player")->getComponent<Rain>();
        dn = scene().find("Light")->getComponent<DayNight>();
        fx = scene().find("Player/Rain");
    }
};

TEST_F(RainTest, StartsOnlyWhileAllowedAndOutsideTheLaboratories) {
    struct Case {
        bool can, labs, rains;
        const char* what;
    };
    const Case cases[] = {{false, false, false, "rain not allowed: rolls never start rain"},
                          {true, true, false, "in the laboratories no rain ever starts"},
                          {true, false, true, "allowed: one roll in three starts rain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.labs);
        frames(1);
        EXPECT_FALSE(fx->activeSelf()) << "hidden at creation";
        dn->canitrains = c.can;
        bool rained = false, ranOut = false;
        // 3000 frames are a minute at 50 frames per second, enough for several rolls of the 10 s
        // timer.
        for (int i = 0; i < 60 * 50 && !rained; ++i) {
            frames(1);
            rained = rain->isitrains;
            // The frame that starts the rain is left out, because the timer is restarted only by
            // the roll of the frame after it.
            if (!c.labs && !rained) {
                EXPECT_GT(rain->timebtwrain, 0.0f) << "every roll restarts the timer";
            }
            // Updated before the check below, so the laboratory timer must stay at or below zero
            // from the very frame it runs out.
            ranOut = ranOut || rain->timebtwrain <= 0.0f;
            if (c.labs && ranOut) {
                EXPECT_LE(rain->timebtwrain, 0.0f) << "the timer is never restarted";
            }
        }
        EXPECT_EQ(rained, c.rains);
        EXPECT_EQ(fx->activeSelf(), c.rains);
    }
}

TEST_F(RainTest, ARainLastsItsDrawnDurationAndRollsDuringItChangeNothing) {
    make(false);
    dn->canitrains = true;
    while (!rain->isitrains) frames(1);
    const float lasts = Rain::kDurations[static_cast<size_t>(rain->rainint)];
    frames(1);
    EXPECT_FLOAT_EQ(rain->timebtwrain, 10.0f) << "the roll of the frame after the start restarts the timer";
    dn->CanNot();  // a started rain ends after its duration anyway
    // The two waits bracket the end: about 0.5 s before it and 0.5 s after it. With rain refused,
    // no roll can start a new one in between and hide the end.
    seconds(lasts - 0.5f);
    EXPECT_TRUE(rain->isitrains) << "rolls during the rain leave it alone";
    EXPECT_TRUE(fx->activeSelf());
    seconds(1.0f);
    EXPECT_FALSE(rain->isitrains);
    EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
}  // namespace pustosh::test
