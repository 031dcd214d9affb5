// Animation controllers: clip events by name, triggers and bools, tracks, switching off,
// stopped time, and load errors for bad controller files. The controllers are fixtures in
// tests/fixtures/animations/, read through an engine whose data directory is tests/fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/reflect/type_builder.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Shared by the whole test binary, so it outlives a single test: SetUp() clears it, and a test
// that loads the walker more than once clears it again itself. The order of entries matters, since
// some tests compare the whole list.
std::vector<std::string> calls;  // "Object.Op" in call order

// Receives the events of the fixture controllers.
class AnimProbe : public Component {
public:
    // Filled from the scene JSON by object name, as in "hide": "Walker". A probe that names no
    // target leaves it null, and Hide() then only logs.
    Ref<GameObject> hide;
    Color color;
    // The object's name goes in front so that several probes can share one log, giving for example
    // "B.Step" and "A.Step".
    void note(const char* op) { calls.push_back(gameObject().name + "." + op); }
    void Step() { note("Step"); }
    void Bite() { note("Bite"); }
    void Mertv() { note("Mertv"); }
    void Hide() {
        note("Hide");
        if (hide) hide->setActive(false);
    }
    // Logs first, while the object is certainly still there to give its name, and then destroys
    // the very object whose event is being delivered.
    void Vanish() {
        note("Vanish");
        scene().destroy(&gameObject());
    }
    // Takes an argument on purpose: an event cannot supply one, so the "aimer" controller, which
    // names this operation, must be refused at load.
    void Aim(int) {}
};

// A shape-sprite-like component: its colour is a "tint".
class Tinted : public Component {
public:
    Color tint{0.2f, 0.4f, 0.6f, 1.0f};
};

// Scene files create these components by the names given here, and controller events find their
// operations by the op names. Those names match the strings passed to note(), so an event's name
// is also the second half of its log entry.
PUSTOSH_REGISTER {
    reflect::type<Tinted>("AnimTinted", "test").field("tint", &Tinted::tint);
    reflect::type<AnimProbe>("AnimProbe", "test")
        .field("hide", &AnimProbe::hide)
        .field("color", &AnimProbe::color)
        .op("Step", &AnimProbe::Step)
        .op("Bite", &AnimProbe::Bite)
        .op("Mertv", &AnimProbe::Mertv)
        .op("Hide", &AnimProbe::Hide)
        .op("Vanish", &AnimProbe::Vanish)
        .op("Aim", &AnimProbe::Aim);
}

// Compares whole entries, so "Walker.Step" counts neither another object's steps nor the walker's
// other events.
size_t count(const std::string& call) { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }

// The children are the objects the "walker" controller's tracks address by path, and the AnimProbe
// supplies the operations its events call. Without "Legs", loading fails, as
// ControllerFileErrorsNameTheFileObjectAndMistake checks.
nlohmann::json walker(const std::string& name = "Walker") {
    return {{"name", name},
            {"components", {{{"type", "AnimProbe"}}, {{"type", "Animator"}, {"controller", "walker"}}}},
            {"children", nlohmann::json::parse(R"([{"name": "Legs"}, {"name": "Body", "children": [{"name": "Head"}]}])")}};
}

class AnimationTest : public EngineTest {
protected:
    // The base set-up runs first because this one then puts its own engine, reading from the
    // fixtures directory, in place of the fixture's engine. The controller cache is static and
    // survives from test to test, so it is emptied before anything is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::clearCache();
        engine = std::make_unique<Engine>(EngineConfig{PUSTOSH_FIXTURES_DIR, 1, true});
        engine->newScene("test");
        calls.clear();
    }

    Animator& loadWalker() {
        load({{"objects", {walker()}}});
        return *scene().find("Walker")->getComponent<Animator>();
    }
    // Brings the angle into the range -180 to 180, so a turn the other way can be compared
    // directly: 350 becomes -10, which is what the "Stand" pose is checked against.
    float angle(const char* path) {
        float z = scene().find(path)->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // The message of loading `objects`, or "" when they load.
    std::string loadError(const nlohmann::json& objects, const std::string& file = "scene.json") {
        // Only DataError becomes a message. Another kind of exception passes through and fails the
        // test, so a load that breaks in an unplanned way is not mistaken for a reported mistake.
        try {
            load({{"objects", objects}}, file);
        } catch (const reflect::DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(AnimationTest, EventRunsAtItsClipTimeNotBeforeAndOnEveryLoop) {
    Animator& a = loadWalker();
    // The entry state is current as soon as the object is loaded, before a frame has run.
    EXPECT_EQ(a.currentState(), "Idle");
    frames(24);  // 0.48 s
    EXPECT_EQ(count("Walker.Step"), 0u);
    EXPECT_NEAR(a.stateTime(), 0.48f, 1e-4);
    // A frame is 0.02 s, so 24 frames give 0.48 s, and 0.48 / 0.5 * 20 = 19.2 degrees.
    EXPECT_NEAR(angle("Walker/Legs"), 19.2f, 0.01f);  // 0 -> 20 over the first half
    frames(1);  // 0.50 s: single-precision frames still reach the event on time
    EXPECT_EQ(count("Walker.Step"), 1u);
    frames(50);  // 1.50 s
    EXPECT_EQ(count("Walker.Step"), 2u);
    // The state time is the time within the loop: 1.5 s in a clip of 1 s leaves 0.5.
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4);
    // One long frame passes the event of each loop it covers.
    engine->frame(2.2f);  // 3.7 s: 2.5 and 3.5
    EXPECT_EQ(count("Walker.Step"), 4u);
}

TEST_F(AnimationTest, DeathClipEndEventRunsOnceAndTheLastFrameHolds) {
    Animator& a = loadWalker();
    frames(5);
    a.setTrigger("Dead");
    // The frame that takes the transition also advances the new clip by its 0.02 s, so the 48
    // frames below end at 0.98 s and the one after them reaches the event at 1.0 s.
    frames(1);
    EXPECT_EQ(a.currentState(), "Die");
    EXPECT_FALSE(a.getBool("Dead")) << "the transition consumed the trigger";
    frames(48);  // 0.98 s into the clip
    EXPECT_EQ(count("Walker.Mertv"), 0u);
    EXPECT_FALSE(scene().find("Walker/Legs")->activeSelf()) << "the active track stepped off at 0.5 s";
    frames(1);
    EXPECT_EQ(count("Walker.Mertv"), 1u);
    a.setTrigger("Dead");  // dying again does not restart the clip
    // Goes well past the end both in small frames and in one of 5 s, because a clip that does not
    // loop must neither repeat its end event nor let its time run beyond its length of 1 s.
    seconds(3.0f);
    engine->frame(5.0f);
    EXPECT_EQ(count("Walker.Mertv"), 1u);
    EXPECT_EQ(a.currentState(), "Die");
    EXPECT_FLOAT_EQ(a.stateTime(), 1.0f);
    EXPECT_NEAR(angle("Walker/Body"), 90.0f, 1e-3);
}

TEST_F(AnimationTest, TriggerStaysSetUntilATransitionConsumesItOnce) {
    Animator& a = loadWalker();
    frames(30);  // past the step
    a.setBool("Run", true);
    // Both ways out of Idle are open at once. Only one is taken in the next frame, and a trigger
    // is cleared by the transition that uses it, so "Attack" is still set while the state is Run.
    a.setTrigger("Attack");  // Idle -> Run is tested first; the trigger waits
    frames(1);
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_TRUE(a.getBool("Attack"));
    a.setBool("Run", false);
    frames(1);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.inTransition()) << "Run -> Idle fades over 0.2 s";
    // The fade from Run is still going on here, and Idle -> Bite is taken all the same: a running
    // fade does not hold back the next transition.
    frames(1);
    EXPECT_EQ(a.currentState(), "Bite");
    EXPECT_FALSE(a.getBool("Attack"));
    seconds(1.0f);  // Bite plays once, returns to Idle on exit time and stays there
    EXPECT_EQ(count("Walker.Bite"), 1u);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FLOAT_EQ(scene().find("Walker/Body/Head")->transform().localPosition().x, 0.0f);
}

TEST_F(AnimationTest, BoolTransitionsAndRunSteps) {
    Animator& a = loadWalker();
    a.setBool("Run", true);
    frames(1);
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_EQ(count("Walker.Step"), 1u) << "the step at 0 s fires on entering";
    frames(19);  // 0.4 s of running: steps at 0, 0.2 and 0.4 (the next loop's 0)
    EXPECT_EQ(count("Walker.Step"), 3u);
    // The step at the loop's start has already fired in the frame that came round. At 0.42 s it
    // must not fire a second time.
    frames(1);
    EXPECT_EQ(count("Walker.Step"), 3u);
    a.setBool("Run", false);
    frames(1);
    EXPECT_EQ(a.currentState(), "Idle");
}

// Each parameter keeps its own value however many a controller has, and binding another controller
// starts its parameters afresh.
TEST_F(AnimationTest, ManyParametersKeepTheirValuesAcrossControllerChanges) {
    Animator& a = loadWalker();
    // Left on when the controller is changed, so that the check after coming back to "walker"
    // shows the value was dropped and not kept under the same name.
    a.setBool("Run", true);
    // The second round finds "switches" bound again after its odd parameters and s0 were left on.
    // They must read false once more, so nothing may be kept from the earlier binding.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        a.setController("switches");
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(a.getBool("s" + std::to_string(i))) << i;
        // Switching on every other parameter shows values that spill into a neighbour: s1, s3 and
        // so on must read true while s0, s2 and the others stay false.
        for (int i = 1; i < 20; i += 2) a.setBool("s" + std::to_string(i), true);
        frames(1);
        EXPECT_EQ(a.currentState(), "Two");
        for (int i = 0; i < 20; ++i) EXPECT_EQ(a.getBool("s" + std::to_string(i)), i % 2 == 1) << i;
        a.setTrigger("Back");
        frames(1);
        EXPECT_EQ(a.currentState(), "One");
        EXPECT_FALSE(a.getBool("Back")) << "consumed by the transition";
        // Has to be set before the next frame. With s0 off the way to Two is open, as the first
        // frame of this round showed, and the state would leave One again.
        a.setBool("s0", true);
        frames(1);
        EXPECT_EQ(a.currentState(), "One") << "s0 on holds the way to Two";
        a.setController("walker");
        EXPECT_FALSE(a.getBool("Run"));
        EXPECT_EQ(a.currentState(), "Idle");
    }
}

TEST_F(AnimationTest, SwitchedOffOrDeactivatedControllerIsSilentAndContinuesWhenBack) {
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object deactivated" : "component switched off");
        // The second pass runs in the same test, so the events logged by the first would otherwise
        // be counted again.
        calls.clear();
        Animator& a = loadWalker();
        frames(20);  // 0.4 s
        const float before = a.stateTime();
        if (viaObject)
            a.gameObject().setActive(false);
        else
            a.setEnabled(false);
        // The count drops at once, without a frame in between.
        EXPECT_EQ(scene().animation().running(), 0u);
        a.setTrigger("Dead");  // stays set while off
        seconds(2.0f);
        EXPECT_TRUE(calls.empty());
        EXPECT_FLOAT_EQ(a.stateTime(), before);
        EXPECT_EQ(a.currentState(), "Idle");
        if (viaObject)
            a.gameObject().setActive(true);
        else
            a.setEnabled(true);
        frames(1);
        EXPECT_EQ(a.currentState(), "Die") << "the trigger set while off is consumed once back on";
        // With the frame before it this makes 1.12 s of the Die clip, past its end event at 1 s,
        // which runs once.
        seconds(1.1f);
        EXPECT_EQ(count("Walker.Mertv"), 1u);
    }
}

TEST_F(AnimationTest, TimeScaleZeroFreezesClipsEventsAndTransitions) {
    Animator& a = loadWalker();
    frames(20);
    // Set at 0.4 s, before Idle's step at 0.5 s. If time still ran, the 3 s below would log steps,
    // and the bool would lead to Run.
    engine->timeScale = 0.0f;
    a.setBool("Run", true);
    seconds(3.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_NEAR(a.stateTime(), 0.4f, 1e-4);
    engine->timeScale = 1.0f;
    a.speed = 0.5f;  // half speed: the step at 0.2 s of clip comes after 0.4 s
    frames(1);
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_EQ(count("Walker.Step"), 1u);
    // At half speed a frame moves the clip by 0.01 s. The entering frame fired the step at 0 and
    // reached 0.01, these 18 reach 0.19, just short of the step at 0.2, and the next two reach
    // 0.21.
    frames(18);
    EXPECT_EQ(count("Walker.Step"), 1u);
    frames(2);
    EXPECT_EQ(count("Walker.Step"), 2u);
}

TEST_F(AnimationTest, EventsMayDeactivateOtherAnimatorsAndRemoveTheirOwnObject) {
    // The sentry (created first) hides the walker at 0.5 s, before the walker's step, and
    // removes itself; its later event never runs.
    auto sentry = nlohmann::json::parse(R"({"name": "Sentry", "components": [
        {"type": "AnimProbe", "hide": "Walker"}, {"type": "Animator", "controller": "sentry"}]})");
    // The order in the list is the order of creation and so the order of advancing: the sentry
    // must come first for its event to stop the walker within the same frame.
    load({{"objects", {sentry, walker()}}});
    Animator& w = *scene().find("Walker")->getComponent<Animator>();
    frames(25);
    EXPECT_EQ(calls, (std::vector<std::string>{"Sentry.Hide", "Sentry.Vanish"}));
    EXPECT_EQ(scene().find("Sentry"), nullptr);
    // One animator is gone with its object and the other sits on an inactive object, so neither
    // counts as running.
    EXPECT_EQ(scene().animation().running(), 0u);
    scene().find("Walker")->setActive(true);
    // The walker was stopped before it took the frame that would have reached 0.5 s, so a single
    // frame is enough to bring its step.
    frames(1);
    EXPECT_EQ(count("Walker.Step"), 1u) << "the walker continues from where it stopped";
    EXPECT_EQ(w.currentState(), "Idle");
}

TEST_F(AnimationTest, TracksPoseObjectsAndCrossFade) {
    load({{"objects", nlohmann::json::parse(R"([{"name": "Lamp", "position": [0, 5],
        "components": [{"type": "Animator", "controller": "fader"}],
        "children": [{"name": "Lamp", "position": [0, 5]}]}])")}});
    // Root and child share the name "Lamp" and the load position, so a track that resolved to the
    // wrong one of them would show in the checks on the child's position.
    GameObject& root = *scene().find("Lamp");
    Animator& a = *root.getComponent<Animator>();
    GameObject& lamp = *scene().find("Lamp/Lamp");
    frames(10);
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(lamp.transform().localPosition().y, 0.0f);
    frames(20);
    EXPECT_FLOAT_EQ(lamp.transform().localPosition().y, 2.0f) << "a stepped track jumps at its key";
    a.setBool("Big", true);
    frames(13);  // 0.26 s into a 0.5 s fade from scale 1 to 3
    EXPECT_NEAR(root.transform().localScale().x, 1.0f + 2.0f * 0.26f / 0.5f, 1e-3);
    EXPECT_TRUE(a.inTransition());
    // 33 frames in all make 0.66 s, past the 0.5 s fade, so the scale is exactly that of the new
    // state, with no blend left in it.
    frames(20);
    EXPECT_FALSE(a.inTransition());
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(lamp.transform().localPosition().y, 5.0f) << "without a track the value from load returns";
    a.setBool("Big", false);
    // The way back has no fade: one frame takes the scale from 3 to 1.
    frames(1);
    EXPECT_FLOAT_EQ(root.transform().localScale().x, 1.0f);
}

// Past heldAfter() every sample is the last key's very bits, and the bound is where that starts
// (or later where blending could change the bits: -0, not-a-number, keys sharing a time).
TEST(AnimTrackTest, HeldAfterIsWhereEverySampleGivesTheLastKeysBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The largest float below t. "Held" means strictly later than the bound, so a bound of
    // below(0.5) counts a sample at exactly 0.5 as held, while a bound of 0.5 does not.
    auto below = [&](float t) { return std::nextafter(t, -inf); };
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> keys;
        bool step;
        float heldAfter;
    };
    // A bound of -inf means that every time is held. In "a run of equal keys" the value stops
    // changing at 0.5, so the bound lies just below 0.5 although the last key is at 1.0. Where two
    // keys with different values share the time 0.5, that instant itself is left out and the bound
    // is 0.5. In the -0 and not-a-number cases the last two keys look alike, but a blend between
    // them need not keep the bits, so only the last key's own time starts the hold.
    const Case cases[] = {
        {"one key", {{0.3f, 5.0f}}, false, -inf},
        {"equal keys", {{0.0f, 1.0f}, {1.0f, 1.0f}}, false, -inf},
        {"moving to the end", {{0.0f, 0.0f}, {0.5f, -88.0f}}, false, below(0.5f)},
        {"a run of equal keys", {{0.0f, 0.0f}, {0.5f, -88.0f}, {0.7f, -88.0f}, {1.0f, -88.0f}}, false, below(0.5f)},
        {"the run starts at a shared time", {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, -88.0f}, {1.0f, -88.0f}}, false, 0.5f},
        {"equal keys at the first time", {{0.5f, 3.0f}, {0.5f, 7.0f}, {1.0f, 7.0f}}, false, 0.5f},
        {"-0 blends to +0", {{0.0f, 1.0f}, {0.5f, -0.0f}, {1.0f, -0.0f}}, false, below(1.0f)},
        {"not a number", {{0.0f, 1.0f}, {0.5f, nan}, {1.0f, nan}}, false, below(1.0f)},
        {"stepped", {{0.0f, 1.0f}, {0.4f, 2.0f}, {0.8f, 2.0f}}, true, below(0.4f)},
        {"still moving", {{0.0f, 1.0f}, {0.4f, 2.0f}, {1.0f, 3.0f}}, false, below(1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimTrack track;
        track.step = c.step;
        // The first two components move with v and the others are constant, so the comparison
        // covers the whole vector and not a single channel.
        for (auto [t, v] : c.keys) track.keys.push_back({t, glm::vec4(v, 2.0f * v, 0.5f, 1.0f)});
        const float held = track.heldAfter();
        EXPECT_EQ(held, c.heldAfter);
        const glm::vec4 last = track.keys.back().value;
        // The first time tried is the earliest float that counts as held, where a bound set too
        // early would show first. The key times with their direct neighbours and a grid of 1/1000
        // s follow.
        std::vector<float> times = {std::nextafter(held, inf), 1.0f, 1.5f};
        for (const auto& k : track.keys) times.insert(times.end(), {below(k.time), k.time, std::nextafter(k.time, inf)});
        for (int i = 0; i <= 1000; ++i) times.push_back(static_cast<float>(i) / 1000.0f);
        for (float t : times) {
            if (!(t > held)) continue;
            const glm::vec4 v = track.sample(t);
            // Compares bytes because == would not do: it takes -0 for +0, and it calls a
            // not-a-number value different from itself.
            EXPECT_EQ(std::memcmp(&v, &last, sizeof v), 0) << "at " << t;
        }
    }
}

// An Animator whose pose holds writes it once; it writes again where the pose may differ: a loop
// coming round, the Animator switched back on, another state.
TEST_F(AnimationTest, AHeldPoseIsWrittenAgainWhereItMayDiffer) {
    load({{"objects", nlohmann::json::parse(R"([{"name": "Figure",
        "components": [{"type": "Animator", "controller": "poser"}], "children": [{"name": "Arm"}]}])")}});
    Animator& a = *scene().find("Figure")->getComponent<Animator>();
    Transform& arm = scene().find("Figure/Arm")->transform();
    frames(25);  // 0.5 s: held at 30 since 0.4 s
    EXPECT_NEAR(angle("Figure/Arm"), 30.0f, 1e-3);
    arm.setLocalEulerAngles({0.0f, 0.0f, 5.0f});  // someone else turns the arm
    frames(10);
    EXPECT_NEAR(angle("Figure/Arm"), 5.0f, 1e-3) << "a pose that did not change is not written again";
    // No frame runs between off and on, so the switch alone must make the animator forget that its
    // pose was already written.
    a.setEnabled(false);
    a.setEnabled(true);
    frames(1);
    EXPECT_NEAR(angle("Figure/Arm"), 30.0f, 1e-3) << "switched back on, the pose is written again";
    arm.setLocalEulerAngles({0.0f, 0.0f, 5.0f});
    frames(20);  // 1.12 s: the loop came round and the arm is on its way up again
    // 56 frames have run, 1.12 s, so the loop is 0.12 s in and the arm stands at 30 * 0.12 / 0.4 =
    // 9 degrees. This also shows that switching off and on did not restart the clip.
    EXPECT_NEAR(angle("Figure/Arm"), 30.0f * 0.12f / 0.4f, 1e-2);
    frames(20);  // held again
    // Turned while the pose is held again, at 0.52 s of the loop, so that the -10 below can only
    // come from the new state writing its pose.
    arm.setLocalEulerAngles({0.0f, 0.0f, 5.0f});
    a.setBool("Still", true);
    frames(1);
    EXPECT_EQ(a.currentState(), "Stand");
    EXPECT_NEAR(angle("Figure/Arm"), -10.0f, 1e-3) << "another state writes its own pose";
}

TEST_F(AnimationTest, ColourTracksDriveColourAndTintFields) {
    load({{"objects", nlohmann::json::parse(R"([{"name": "Post", "components": [{"type": "Animator", "controller": "blink"}],
        "children": [{"name": "Lamp", "components": [{"type": "AnimTinted"}]},
                     {"name": "Sign", "components": [{"type": "AnimProbe"}]}]}])")}});
    frames(25);  // half-way
    const Color tint = scene().find("Post/Lamp")->getComponent<Tinted>()->tint;
    EXPECT_NEAR(tint.a, 0.0f, 1e-3);
    // The track drives the alpha alone, so red must still be the default of Tinted.
    EXPECT_FLOAT_EQ(tint.r, 0.2f) << "color.a leaves the hue alone";
    const Color sign = scene().find("Post/Sign")->getComponent<AnimProbe>()->color;
    EXPECT_NEAR(sign.r, 0.5f, 1e-3);
    EXPECT_NEAR(sign.b, 0.5f, 1e-3);
    EXPECT_NEAR(sign.a, 0.75f, 1e-3);
    // The same scene with the Lamp's component left out: the track then has no colour field to
    // drive, and loading must say so instead of skipping the track.
    const std::string msg = loadError(nlohmann::json::parse(R"([{"name": "Post", "components": [{"type": "Animator", "controller": "blink"}],
        "children": [{"name": "Lamp"}, {"name": "Sign", "components": [{"type": "AnimProbe"}]}]}])"));
    EXPECT_NE(msg.find("'Post/Lamp' has no component with a colour"), std::string::npos) << msg;
}

TEST_F(AnimationTest, AnimatorsAdvanceInCreationOrder) {
    // The names are deliberately not in alphabetical order, so sorting by name would give another
    // list. The three clips reach their step in the same frame, which leaves the order of
    // advancing to decide.
    load({{"objects", {walker("B"), walker("A"), walker("C")}}});
    frames(25);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Step", "A.Step", "C.Step"}));
}

TEST_F(AnimationTest, UnknownNamesAtRunTimeDoNothing) {
    Animator& a = loadWalker();
    a.setBool("Rnu", true);
    a.setTrigger("Run");  // a bool, not a trigger
    a.setBool("Dead", true);  // a trigger, not a bool
    a.play("Flying");
    frames(5);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_FALSE(a.hasParameter("Rnu"));
    // "isdead" is the only one of the three that is not declared, and one such name is enough to
    // throw.
    EXPECT_THROW(a.requireParameters({"Run", "Dead", "isdead"}), reflect::DataError);
    // Asks for names only: Run is a bool and the other two are triggers, and both kinds pass.
    EXPECT_NO_THROW(a.requireParameters({"Run", "Dead", "Attack"}));
}

// A parameter handle finds its index once per controller and acts as the name would: set, a
// trigger or an unknown name ignored, and found again after the controller changes.
TEST_F(AnimationTest, ParameterHandlesActLikeNamesAcrossControllerChanges) {
    nlohmann::json w = walker();
    // "fader" has tracks for a child of this name. Without it the change of controller below would
    // meet a missing track object.
    w["children"].push_back({{"name", "Lamp"}});  // what the second controller moves
    load({{"objects", {w}}});
    Animator& a = *scene().find("Walker")->getComponent<Animator>();
    AnimatorParam run{"Run"}, attack{"Attack"}, big{"Big"};
    a.setBool(run, true);
    a.setBool(attack, true);  // a trigger, not a bool
    a.setBool(big, true);     // not in this controller
    EXPECT_TRUE(a.getBool("Run"));
    EXPECT_FALSE(a.getBool("Attack"));
    frames(2);
    EXPECT_EQ(a.currentState(), "Run");
    a.setBool(run, false);
    EXPECT_FALSE(a.getBool("Run"));
    a.setController("fader");
    // This handle was already used under "walker", where its name was unknown. That result must
    // not be remembered past the change, or the set would be ignored here too.
    a.setBool(big, true);
    a.setBool(run, true);  // gone with the old controller
    EXPECT_TRUE(a.getBool("Big"));
    EXPECT_FALSE(a.hasParameter("Run"));
}

TEST_F(AnimationTest, ControllerFileErrorsNameTheFileObjectAndMistake) {
    struct Case {
        const char* what;
        nlohmann::json objects;
        std::vector<std::string> expected;
    };
    // The outer json::array makes this a list holding one object, the form that loadError() passes
    // on as "objects".
    auto probe = [](const char* controller) {
        return nlohmann::json::array({{{"name", "Mutant"},
                                       {"components", {{{"type", "AnimProbe"}}, {{"type", "Animator"}, {"controller", controller}}}}}});
    };
    const Case cases[] = {
        {"misspelt parameter", probe("misspelt"),
         {"scene.json", "Mutant", "animations/misspelt.json", "transition 0", "'Rnu'", "not declared"}},
        {"unknown controller", probe("nonesuch"), {"scene.json", "Mutant", "no animation controller 'nonesuch'"}},
        {"event operation missing on the object",
         nlohmann::json::parse(R"([{"name": "Crate", "components": [{"type": "Animator", "controller": "sentry"}]}])"),
         {"scene.json", "Crate", "animations/sentry.json", "state 'Watch'", "'Hide'", "no component"}},
        {"event operation that takes arguments", probe("aimer"), {"Mutant", "animations/aimer.json", "'Aim'", "arguments"}},
        {"track object missing",
         nlohmann::json::parse(R"([{"name": "Legless", "components": [{"type": "AnimProbe"},
             {"type": "Animator", "controller": "walker"}], "children": [{"name": "Body", "children": [{"name": "Head"}]}]}])"),
         {"Legless", "animations/walker.json", "no object 'Legs'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string msg = loadError(c.objects);
        // Ends the test at this case, since there is no message to search. The checks on the
        // single parts below carry on after a failure.
        ASSERT_FALSE(msg.empty()) << "loaded without an error";
        for (const auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << msg << "\n  lacks: " << part;
    }
}

TEST_F(AnimationTest, BadControllerDocumentsAreRejected) {
    const char* base = R"({"parameters": {"Run": "bool", "Hit": "trigger"}, "entry": "Idle",
        "states": {"Idle": {"length": 1, "loop": true}, "Walk": {"length": 0.5}}})";
    struct Case {
        const char* what;
        const char* patch;  // merged into the base document
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"unknown state in a transition", R"({"transitions": [{"from": "Idle", "to": "Wlak", "exitTime": true}]})",
         {"transition 0", "'to'", "unknown state 'Wlak'"}},
        {"unknown from state", R"({"transitions": [{"from": "Idel", "to": "Walk", "exitTime": true}]})",
         {"'from'", "unknown state 'Idel'"}},
        {"bad parameter type", R"({"parameters": {"Run": "boolean"}})", {"parameter 'Run'", "\"bool\" or \"trigger\""}},
        {"event outside the clip", R"({"states": {"Walk": {"length": 0.5, "events": [{"time": 0.7, "op": "Step"}]}}})",
         {"state 'Walk'", "event 0", "'Step'", "outside the clip"}},
        {"unknown key in a state", R"({"states": {"Walk": {"length": 0.5, "lopo": true}}})",
         {"state 'Walk'", "unknown key 'lopo'"}},
        {"unknown top-level key", R"({"transition": []})", {"unknown key 'transition'"}},
        {"bool condition without a value", R"({"transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Run"}]}]})",
         {"condition 0", "'equals'"}},
        {"trigger compared to a value",
         R"({"transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Hit", "equals": true}]}]})",
         {"'Hit' is a trigger"}},
        {"transition that would fire every frame", R"({"transitions": [{"from": "Idle", "to": "Walk"}]})",
         {"needs conditions or an exitTime"}},
        {"unknown track property",
         R"({"states": {"Walk": {"length": 0.5, "tracks": [{"object": "Legs", "property": "rotation.q", "keys": [[0, 1]]}]}}})",
         {"state 'Walk'", "track 0", "unknown property 'rotation.q'"}},
        {"key outside the clip",
         R"({"states": {"Walk": {"length": 0.5, "tracks": [{"property": "scale.x", "keys": [[0, 1], [0.9, 2]]}]}}})",
         {"state 'Walk'", "key 1", "outside the clip"}},
        {"bad value type", R"({"states": {"Walk": {"length": "long"}}})", {"state 'Walk'", "'length'", "expected a number"}},
        {"entry not a state", R"({"entry": "Sleep"})", {"'entry'", "unknown state 'Sleep'"}},
        {"looping clip of no length", R"({"states": {"Walk": {"length": 0, "loop": true}}})", {"state 'Walk'", "above 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed anew for each case because merge_patch changes the document in place, and one
        // mistake must not carry over into the next case.
        auto doc = nlohmann::json::parse(base);
        // A merge patch goes into nested objects and replaces other values whole. The patch with
        // "lopo" therefore adds a key to Walk and leaves Idle and the parameters as they are, so
        // the document has just the mistake named in the case.
        doc.merge_patch(nlohmann::json::parse(c.patch));
        std::string msg;
        try {
            AnimatorController::parse(doc, "bad", "animations/bad.json");
        } catch (const reflect::DataError& e) {
            msg = e.what();
        }
        ASSERT_FALSE(msg.empty()) << "accepted";
        // With a start position of 0, rfind gives 0 only if the message begins with this text, so
        // the file's path has to come first.
        EXPECT_EQ(msg.rfind("animations/bad.json: ", 0), 0u) << msg;
        for (const auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << msg << "\n  lacks: " << part;
    }
    // The base document loads by itself. That ties the errors above to the patches and not to
    // something in the base.
    EXPECT_NO_THROW(AnimatorController::parse(nlohmann::json::parse(base), "good", "animations/good.json"));
}

TEST_F(AnimationTest, ControllersAreLoadedOncePerDataDirectory) {
    Animator& a = loadWalker();
    const AnimatorController* first = a.controllerData();
    Animator& b = loadWalker();
    // Equal addresses mean that both animators use the same parsed controller and the file was not
    // parsed into a second one.
    EXPECT_EQ(b.controllerData(), first);
    EXPECT_EQ(AnimatorController::load(engine->data(), "walker").get(), first);
}

TEST_F(AnimationTest, ShippedControllersLoad) {
    // A second engine next to the fixture's own, because these controllers are read from the
    // default data directory and not from the fixtures.
    Engine shipped({defaultDataDir(), 1, true});
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(shipped.data().dir() / "animations", ec)) {
        if (e.path().extension() != ".json") continue;
        // Controllers are named by their path below "animations" without the extension, so a file
        // "a/b.json" there is loaded as "a/b". generic_string() keeps the slashes forward on every
        // platform.
        auto rel = std::filesystem::relative(e.path(), shipped.data().dir() / "animations");
        rel.replace_extension();
        try {
            AnimatorController::load(shipped.data(), rel.generic_string());
        } catch (const reflect::DataError& err) {
            // Records the failure and goes on, so one run lists every controller that does not
            // load.
            ADD_FAILURE() << err.what();
        }
    }
}

}  // namespace
}  // namespace pustosh::test
