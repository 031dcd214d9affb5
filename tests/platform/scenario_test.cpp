// The scenario runner: shape checks before anything runs, names resolved against the open scene
// with messages naming the step, and every step kind driving a small fixture scene.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/cli.hpp"
#include "platform/scene/engine.hpp"
#include "platform/app/scenario.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Of the counter's methods only Increment changes this, so its value shows how many Increment
// calls a run made across all objects, until a set step overwrites it. Being a global, it outlives
// a run and has to be put back between runs.
int gTotal = 0;  // TestCounter.total: a program-wide static the runner resets before each run

// A counter driven by operations, delayed calls, frames, fixed steps, input and the random generator.
class TestCounter : public Component {
  public:
    // The fields are public because the registration below takes pointers to them. Values given in
    // a scene file or in a create step replace these defaults: the tests find Right with a count
    // of 10 and a delay of 0.1.
    int count = 0;
    int fixedTicks = 0;
    int updates = 0;
    int touches = 0;
    bool firing = false;
    float delay = 0.5f;
    std::string label;
    // Scripts write this as a path string such as "Left/Hand", and print gives the same path back.
    // A path that leads to no object fails the set step.
    Ref<GameObject> target;

    // Input is copied here once per frame, so touches and firing show what the last frame saw. A
    // script that sends a touch or an action must run a frame before it checks these fields.
    void update(float) override {
        ++updates;
        touches = engine().input().touchCount();
        firing = engine().input().actionHeld("fire");
    }
    void fixedUpdate() override { ++fixedTicks; }
    void Increment() {
        ++count;
        ++gTotal;
    }
    // Leaves gTotal alone, unlike Increment, so the two operations can be told apart by reading
    // both values.
    void Add(int n) { count += n; }
    // The name is looked up among the registered operations, so it must match the string given to
    // op() below. An unknown name is ignored by the scene without an error, so after a rename of
    // only one of them the count would simply stop rising.
    void IncrementLater() { invoke("Increment", delay); }
    // Both ends of the range are included. The wide range makes it very unlikely that two
    // different seeds give the same number, which the seed test relies on.
    void Roll() { count = engine().random().range(1, 1000000); }
};

// The order of these calls is part of what the tests check. Printing without a field list must
// follow it, and the describe test reads fields 0 and 7 and operations 0 and 1 by position. A new
// field also needs an entry in the list expected by the test of printing without fields.
PUSTOSH_REGISTER {
    reflect::type<TestCounter>("TestCounter", "test")
        .field("count", &TestCounter::count)
        .field("fixedTicks", &TestCounter::fixedTicks)
        .field("updates", &TestCounter::updates)
        .field("touches", &TestCounter::touches)
        .field("firing", &TestCounter::firing)
        .field("delay", &TestCounter::delay)
        .field("label", &TestCounter::label)
        .field("target", &TestCounter::target)
        .op("Increment", &TestCounter::Increment)
        .op("Add", &TestCounter::Add)
        .op("IncrementLater", &TestCounter::IncrementLater)
        .op("Roll", &TestCounter::Roll);
    reflect::staticField("TestCounter.total", &gTotal);
}

// Holds copies of what a run wrote, so it stays usable after the streams in run() are gone.
struct Result {
    int status;
    std::string out;
    std::string err;
    // Each output line has to be a complete JSON document by itself, because json::parse throws on
    // anything else and that fails the calling test. Empty output gives an empty vector.
    std::vector<json> lines() const {
        std::vector<json> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(json::parse(l));
        return v;
    }
};

// Runs a script in this process against the fixture data. With no seed argument the script's own
// "seed" stays in force; a given one takes its place.
Result run(const json& doc, std::optional<std::uint64_t> seed = std::nullopt) {
    std::ostringstream out, err;
    ScenarioOptions o;
    o.dataDir = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/data";
    o.seed = seed;
    // This text becomes the prefix of the messages on stderr. Several entries of kBadCases spell
    // it out, so it has to change together with them.
    o.source = "scenario t.json";
    int status = runScenario(doc, out, err, o);
    return {status, out.str(), err.str()};
}

// The inner pair of braces holds a string and a value, which the JSON library turns into an object
// with one key. The list passed in needs the same care: each step has its own extra braces, so
// that {{"frames", "ten"}} is an object and not an array of two strings.
json steps(const json& list) {
    return {{"steps", list}};
}

// The statics are reset on both sides of a test: before it, so that values left by other code in
// the program don't count, and after it, so that a changed TestCounter.total doesn't reach the
// next suite.
class ScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override { reflect::Registry::instance().resetStatics(); }
    void TearDown() override { reflect::Registry::instance().resetStatics(); }
};

// --- malformed scripts and unknown names ---------------------------------------------------------

struct BadCase {
    // Names the entry in a failure message through SCOPED_TRACE; it plays no part in the check.
    const char* what;
    const char* scenario;  // JSON text
    // Searched for as a substring, so an entry may leave out the prefix or the tail of the
    // message. Keeping "step N (kind)" in it is what checks that the right step is blamed.
    const char* message;   // expected in stderr
};

// Steps are counted from 1, and a load step counts too. The entries in the first part fail on
// their shape alone, so they need no scene, even where they name Left. Most of the later ones load
// "counters" first, so the faulty step is number 2; those that fail without any scene object, such
// as an unknown template or static, do it in step 1. "#Nobody" and "#Player" differ in that the
// second is a declared tag which no active object carries.
const BadCase kBadCases[] = {
    {"not an object", R"([1, 2])", "scenario t.json: expected an object"},
    {"no steps", R"({"seed": 1})", "missing \"steps\""},
    {"unknown top key", R"({"steps": [], "speed": 2})", "unknown key 'speed'"},
    {"negative seed", R"({"seed": -1, "steps": []})", "'seed' must be an integer"},
    {"zero dt", R"({"dt": 0, "steps": []})", "'dt' must be a frame length"},
    {"two kinds in a step", R"({"steps": [{"frames": 1, "fixed": 1}]})",
     "step 1: a step is an object with one key"},
    {"unknown kind", R"({"steps": [{"frames": 1}, {"jump": 1}]})", "step 2: unknown step kind 'jump'"},
    {"set unknown key",
     R"({"steps": [{"set": {"object": "Left", "component": "TestCounter", "field": "count", "value": 1, "colour": 1}}]})",
     "step 1 (set): unknown key 'colour'"},
    {"set without value",
     R"({"steps": [{"set": {"object": "Left", "component": "TestCounter", "field": "count"}}]})",
     "step 1 (set): an object needs \"component\", \"field\" and \"value\""},
    {"set object and static",
     R"({"steps": [{"set": {"object": "Left", "static": "TestCounter.total", "value": 1}}]})",
     "step 1 (set): give either \"object\" or \"static\""},
    {"negative frames", R"({"steps": [{"frames": -1}]})", "step 1 (frames): expected a value of 0 or more"},
    {"fractional frames", R"({"steps": [{"frames": 1.5}]})", "step 1 (frames): expected an integer"},
    {"touch phase", R"({"steps": [{"touch": {"phase": "tap", "x": 1, "y": 1}}]})",
     "step 1 (touch): unknown phase 'tap'"},
    {"touch without place", R"({"steps": [{"touch": {"phase": "down"}}]})",
     "step 1 (touch): a touch needs \"x\" and \"y\""},
    {"joystick without v", R"({"steps": [{"joystick": {"object": "Stick", "h": 1}}]})",
     "step 1 (joystick): missing 'v'"},
    {"expect without comparison", R"({"steps": [{"expect": {"static": "TestCounter.total"}}]})",
     "step 1 (expect): give at least one of"},
    {"print field type",
     R"({"steps": [{"print": {"object": "Left", "component": "TestCounter", "fields": "count"}}]})",
     "step 1 (print): 'fields' must be a list of strings"},
    {"hash false", R"({"steps": [{"hash": false}]})", "step 1 (hash): write {\"hash\": true}"},
    // Names are resolved when the step runs.
    {"unknown object",
     R"({"steps": [{"load": "counters"}, {"set": {"object": "Lefty", "component": "TestCounter", "field": "count", "value": 1}}]})",
     "scenario t.json: step 2 (set): object 'Lefty' not found"},
    {"unknown child",
     R"({"steps": [{"load": "counters"}, {"print": {"object": "Left/Foot", "transform": true}}]})",
     "step 2 (print): object 'Left/Foot' not found"},
    {"unknown tag",
     R"({"steps": [{"load": "counters"}, {"call": {"object": "#Nobody", "op": "Increment"}}]})",
     "step 2 (call): unknown tag 'Nobody'"},
    {"no active object of tag",
     R"({"steps": [{"load": "counters"}, {"call": {"object": "#Player", "op": "Increment"}}]})",
     "step 2 (call): no active object tagged 'Player'"},
    {"unknown component type",
     R"({"steps": [{"load": "counters"}, {"print": {"object": "Left", "component": "Counter"}}]})",
     "step 2 (print): unknown component type 'Counter'"},
    {"object lacks component",
     R"({"steps": [{"load": "counters"}, {"print": {"object": "Left/Hand", "component": "TestCounter"}}]})",
     "step 2 (print): object 'Left/Hand' has no TestCounter component"},
    {"unknown field",
     R"({"steps": [{"load": "counters"}, {"print": {"object": "Left", "component": "TestCounter", "fields": ["count", "nope"]}}]})",
     "step 2 (print): component 'TestCounter' has no field 'nope'"},
    {"mistyped value",
     R"({"steps": [{"load": "counters"}, {"set": {"object": "Left", "component": "TestCounter", "field": "count", "value": "many"}}]})",
     "step 2 (set): field 'count': expected an integer"},
    {"reference to a missing object",
     R"({"steps": [{"load": "counters"}, {"set": {"object": "Left", "component": "TestCounter", "field": "target", "value": "Nowhere"}}]})",
     "step 2 (set): field 'target': no object at path 'Nowhere'"},
    {"unknown operation",
     R"({"steps": [{"load": "counters"}, {"call": {"object": "Left", "component": "TestCounter", "op": "Jump"}}]})",
     "step 2 (call): component 'TestCounter' has no operation 'Jump'"},
    {"no component has the operation",
     R"({"steps": [{"load": "counters"}, {"call": {"object": "Left", "op": "Jump"}}]})",
     "step 2 (call): object 'Left' has no component with an operation 'Jump'"},
    {"wrong argument count",
     R"({"steps": [{"load": "counters"}, {"call": {"object": "Left", "op": "Add", "args": []}}]})",
     "step 2 (call): operation 'Add' takes 1 argument(s)"},
    {"unknown template", R"({"steps": [{"instantiate": {"template": "rocket"}}]})",
     "step 1 (instantiate): template 'rocket' not found"},
    {"unknown static", R"({"steps": [{"print": {"static": "TestCounter.grand"}}]})",
     "step 1 (print): unknown static 'TestCounter.grand'"},
    {"unknown scene", R"({"steps": [{"load": "nowhere"}]})",
     "step 1 (load): scenes/nowhere.json: cannot open file"},
    {"not a button", R"({"steps": [{"load": "counters"}, {"press": "Left"}]})",
     "step 2 (press): object 'Left' has no Button"},
    {"not a joystick",
     R"({"steps": [{"load": "counters"}, {"joystick": {"object": "Left", "h": 1, "v": 0}}]})",
     "step 2 (joystick): object 'Left' has no Joystick"},
    {"bad created object", R"({"steps": [{"create": {"name": "Box", "components": [{"type": "Crate"}]}}]})",
     "step 1 (create): create: object 'Box'"},
};

TEST_F(ScenarioTest, MalformedScriptsAndUnknownNamesStopWithAMessageNamingTheStep) {
    // The scripts must be valid JSON, since json::parse runs before run() and would throw. That
    // way each message comes from the runner's own checks and not from the parser.
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.what);
        Result r = run(json::parse(c.scenario));
        // A script that cannot be carried out has its own status, separate from
        // kScenarioExpectFailed, which means that the steps ran but a comparison did not hold.
        EXPECT_EQ(r.status, kScenarioError);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    }
}

TEST_F(ScenarioTest, AMalformedLaterStepKeepsEarlierStepsFromRunning) {
    // The first step is valid and would print a line if it ran. The empty output below therefore
    // shows that the shape of the whole list is checked before step 1 starts.
    Result r = run(steps({{{"print", {{"static", "TestCounter.total"}}}}, {{"frames", "ten"}}}));
    EXPECT_EQ(r.status, kScenarioError);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("step 2 (frames): expected an integer"), std::string::npos) << r.err;
}

TEST_F(ScenarioTest, ARunStoppedByAnUnknownNameKeepsWhatItPrinted) {
    // "Nope.x" has the right shape and is only found to be unknown when its step runs, so here the
    // line printed by step 1 must survive. It shows frame 0 because no step has advanced time.
    Result r =
        run(steps({{{"print", {{"static", "TestCounter.total"}}}}, {{"print", {{"static", "Nope.x"}}}}}));
    EXPECT_EQ(r.status, kScenarioError);
    EXPECT_EQ(r.out, "{\"frame\":0,\"static\":\"TestCounter.total\",\"value\":0}\n");
}

TEST_F(ScenarioTest, FilesThatCannotBeReadAreReportedByName) {
    std::ostringstream out, err;
    EXPECT_EQ(runScenarioFile("/nonexistent/x.json", out, err), kScenarioError);
    EXPECT_NE(err.str().find("scenario /nonexistent/x.json: cannot open the file"), std::string::npos);
}

// --- running ---------------------------------------------------------------------------------------

TEST_F(ScenarioTest, SetCallAndPrintRoundTripOnAFixtureScene) {
    // Left's count goes from 4 to 5 by Increment and to 15 by Add, as "#Counter" finds Left and
    // not Right, whose count stays at the scene's 10. The total becomes 1 with Increment and is
    // then set to 7. The two frames explain the 2 in each line.
    Result r = run(json::parse(R"({"seed": 3, "steps": [
        {"load": "counters"},
        {"set": {"object": "Left", "component": "TestCounter", "field": "count", "value": 4}},
        {"set": {"object": "Left", "component": "TestCounter", "field": "target", "value": "Left/Hand"}},
        {"call": {"object": "Left", "component": "TestCounter", "op": "Increment"}},
        {"call": {"object": "#Counter", "op": "Add", "args": [10]}},
        {"set": {"static": "TestCounter.total", "value": 7}},
        {"set": {"object": "Left/Hand", "position": [1, 2], "rotation": 90}},
        {"frames": 2},
        {"print": {"object": "#Counter", "component": "TestCounter", "fields": ["count", "label", "target"]}},
        {"print": {"object": "Right", "component": "TestCounter", "field": "count"}},
        {"print": {"static": "TestCounter.total"}},
        {"print": {"object": "Left/Hand", "transform": true}}
    ]})"));
    ASSERT_EQ(r.status, kScenarioOk) << r.err;
    // The comparison is on exact text, so it also fixes the order of the keys and the number
    // format: the int field prints as 15, the coordinates as 1.0. A position of two numbers gets z
    // = 0, and a single rotation number turns about z.
    EXPECT_EQ(
        r.out,
        "{\"frame\":2,\"object\":\"Left\",\"component\":\"TestCounter\",\"field\":\"count\",\"value\":15}\n"
        "{\"frame\":2,\"object\":\"Left\",\"component\":\"TestCounter\",\"field\":\"label\",\"value\":"
        "\"left\"}\n"
        "{\"frame\":2,\"object\":\"Left\",\"component\":\"TestCounter\",\"field\":\"target\",\"value\":"
        "\"Left/Hand\"}\n"
        "{\"frame\":2,\"object\":\"Right\",\"component\":\"TestCounter\",\"field\":\"count\",\"value\":10}\n"
        "{\"frame\":2,\"static\":\"TestCounter.total\",\"value\":7}\n"
        "{\"frame\":2,\"object\":\"Left/"
        "Hand\",\"position\":[1.0,2.0,0.0],\"rotation\":[0.0,0.0,90.0],\"active\":true}\n");
}

TEST_F(ScenarioTest, PrintWithoutFieldsListsEveryFieldInRegistrationOrder) {
    Result r = run(json::parse(R"({"steps": [{"load": "counters"},
        {"print": {"object": "Right", "component": "TestCounter"}}]})"));
    ASSERT_EQ(r.status, kScenarioOk) << r.err;
    std::vector<std::string> fields;
    // A print step without a field list writes one line per field, so the sequence of "field"
    // values is the order of listing.
    for (auto& l : r.lines()) fields.push_back(l["field"]);
    EXPECT_EQ(fields, (std::vector<std::string>{"count", "fixedTicks", "updates", "touches", "firing",
                                                "delay", "label", "target"}));
}

TEST_F(ScenarioTest, FramesFixedStepsSecondsDelayedCallsAndTimeScale) {
    // dt 0.05: "seconds": 0.3 is 6 frames; Right's IncrementLater fires 0.1 s after the call.
    // The first frame starts the components (fixed steps reach only started ones).
    Result r = run(json::parse(R"({"dt": 0.05, "steps": [
        {"load": "counters"},
        {"frames": 1},
        {"fixed": 5},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "fixedTicks", "equals": 5}},
        {"call": {"object": "Right", "op": "IncrementLater"}},
        {"frames": 1},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "equals": 10}},
        {"frames": 1},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "equals": 11}},
        {"seconds": 0.3},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "updates", "equals": 14}},
        {"timeScale": 0},
        {"call": {"object": "Right", "op": "IncrementLater"}},
        {"frames": 20},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "equals": 11}},
        {"timeScale": 1},
        {"frames": 2},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "equals": 12}}
    ]})"));
    EXPECT_EQ(r.status, kScenarioOk) << r.err << r.out;
    auto lines = r.lines();
    // There is one line per expect step, as load, call and the time steps print nothing. The
    // indices used below depend on this.
    ASSERT_EQ(lines.size(), 6u);
    // The frame number covers both kinds of step: 1 frame and 5 fixed steps give 6. Two single
    // frames and the 6 from "seconds" lead to 14, and the 20 frames with time stopped still count,
    // giving 34.
    EXPECT_EQ(lines[0]["frame"], 6);
    EXPECT_EQ(lines[3]["frame"], 14);
    EXPECT_EQ(lines[4]["frame"], 34);
}

TEST_F(ScenarioTest, ExpectationsReportEachFailureAndTheRunGoesOn) {
    // The field delay is a float, and 0.1 stored as a float is not the same number as the double
    // 0.1 in the script. The second expectation passes, so "equals" has to allow for float
    // precision. Of the seven expectations two fail: 10 is not 11, and 10 lies above the maximum
    // of 9.
    Result r = run(json::parse(R"({"steps": [
        {"load": "counters"},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "equals": 11}},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "delay", "equals": 0.1}},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "delay", "near": 0.1, "tolerance": 1e-6}},
        {"expect": {"object": "Right", "component": "TestCounter", "field": "count", "min": 0, "max": 9}},
        {"expect": {"static": "TestCounter.total", "equals": 0}},
        {"expect": {"object": "Nothing", "exists": false}},
        {"expect": {"object": "Left/Hand", "exists": true}},
        {"print": {"static": "TestCounter.total"}}
    ]})"));
    EXPECT_EQ(r.status, kScenarioExpectFailed);
    std::vector<bool> ok;
    // Only the lines of expect steps carry "ok"; the final print step has none and must be
    // skipped.
    for (auto& l : r.lines())
        if (l.contains("ok")) ok.push_back(l["ok"]);
    EXPECT_EQ(ok, (std::vector<bool>{false, true, true, false, true, true, true}));
    // The message names the step by its place in the whole script, so the first expectation is
    // step 2 after the load.
    EXPECT_NE(r.err.find("step 2 (expect): Right:TestCounter.count is 10, expected {\"equals\":11}"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("step 5 (expect)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 expectation(s) failed"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"static\":\"TestCounter.total\",\"value\":0}"),
              std::string::npos);  // the last step ran
}

TEST_F(ScenarioTest, CreateInstantiateAndDestroyObjects) {
    // No scene is loaded, so these steps build everything themselves. The second ball gets no name
    // and is found as "Ball". After Ball1 is destroyed, its absence is checked before another
    // frame runs, and "#Ball" must still find the ball under the Lid.
    Result r = run(json::parse(R"({"steps": [
        {"create": {"name": "Box", "tag": "Counter", "position": [3, 4],
                    "components": [{"type": "TestCounter", "count": 2}],
                    "children": [{"name": "Lid"}]}},
        {"instantiate": {"template": "ball", "position": [1, 1], "rotation": 45, "name": "Ball1"}},
        {"instantiate": {"template": "ball", "parent": "Box/Lid", "position": [0, 1]}},
        {"frames": 1},
        {"print": {"object": "#Ball", "transform": true}},
        {"print": {"object": "Box/Lid/Ball", "transform": true}},
        {"expect": {"object": "#Counter", "component": "TestCounter", "field": "count", "equals": 2}},
        {"destroy": "Ball1"},
        {"expect": {"object": "Ball1", "exists": false}},
        {"frames": 1},
        {"expect": {"object": "#Ball", "exists": true}}
    ]})"));
    ASSERT_EQ(r.status, kScenarioOk) << r.err;
    auto lines = r.lines();
    // Two objects carry the Ball tag at this point, and the lookup must give the one created
    // first.
    EXPECT_EQ(lines[0]["object"], "Ball1");
    EXPECT_EQ(lines[0]["position"], json::parse("[1.0, 1.0, 0.0]"));
    // Index 2 is the z angle, which the single number 45 in the script sets.
    EXPECT_NEAR(lines[0]["rotation"][2].get<double>(), 45.0, 1e-3);
    // An instantiate position is relative to the parent, while print reports the world position:
    // Box at (3, 4), a Lid without an offset and the ball at (0, 1) give (3, 5).
    EXPECT_EQ(lines[1]["position"], json::parse("[3.0, 5.0, 0.0]"));
}

TEST_F(ScenarioTest, TouchesAndActionsReachInputForTheNextFrame) {
    // The two fingers are kept apart by their numbers, so both count while they are down. A cancel
    // needs no coordinates, though a down does. The release is followed by two frames, and only
    // the state after the second is checked.
    Result r = run(json::parse(R"({"steps": [
        {"load": "counters"},
        {"touch": {"finger": 1, "phase": "down", "x": 100, "y": 900}},
        {"touch": {"finger": 2, "phase": "down", "x": 200, "y": 900}},
        {"action": {"name": "fire", "down": true}},
        {"frames": 1},
        {"expect": {"object": "Left", "component": "TestCounter", "field": "touches", "equals": 2}},
        {"expect": {"object": "Left", "component": "TestCounter", "field": "firing", "equals": true}},
        {"touch": {"finger": 1, "phase": "up", "x": 100, "y": 900}},
        {"touch": {"finger": 2, "phase": "cancel"}},
        {"action": {"name": "fire", "down": false}},
        {"frames": 2},
        {"expect": {"object": "Left", "component": "TestCounter", "field": "touches", "equals": 0}},
        {"expect": {"object": "Left", "component": "TestCounter", "field": "firing", "equals": false}}
    ]})"));
    EXPECT_EQ(r.status, kScenarioOk) << r.err << r.out;
}

TEST_F(ScenarioTest, StaticsAreResetBeforeEveryRun) {
    const json doc =
        json::parse(R"({"steps": [{"load": "counters"}, {"call": {"object": "Left", "op": "Increment"}},
        {"print": {"static": "TestCounter.total"}}]})");
    // Both runs happen inside one test, so the fixture's own reset cannot stand in for the one the
    // runner must do. Without that, the second run would print 2.
    Result a = run(doc);
    Result b = run(doc);
    EXPECT_EQ(a.out, "{\"frame\":0,\"static\":\"TestCounter.total\",\"value\":1}\n");
    EXPECT_EQ(a.out, b.out);
}

TEST_F(ScenarioTest, TheCommandLineSeedOverridesTheFileSeed) {
    const json doc =
        json::parse(R"({"seed": 5, "steps": [{"load": "counters"}, {"call": {"object": "Left", "op": "Roll"}},
        {"print": {"object": "Left", "component": "TestCounter", "field": "count"}}]})");
    // A run with the file's seed 5 must match one that is given 5 explicitly, and giving 6 must
    // change the number. Without the last comparison, a runner that ignored its seed option would
    // pass.
    Result fileSeed = run(doc), same = run(doc, 5), other = run(doc, 6);
    EXPECT_EQ(fileSeed.out, same.out);
    EXPECT_NE(fileSeed.out, other.out);
}

TEST_F(ScenarioTest, ScenarioFilesUnderFixturesRun) {
    std::ostringstream out, err;
    // The source is left unset here, and the messages still have to name the file by its path.
    ScenarioOptions o;
    o.dataDir = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/data";
    int status = runScenarioFile(std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/counters.json", out, err, o);
    EXPECT_EQ(status, kScenarioOk) << err.str();
    // Only the presence of a hash line is checked, not its value, so a change in the simulation
    // does not break this test.
    EXPECT_NE(out.str().find("\"hash\":"), std::string::npos);
    // A broken file names itself and the step.
    std::ostringstream out2, err2;
    status = runScenarioFile(std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/broken.json", out2, err2, o);
    EXPECT_EQ(status, kScenarioError);
    // The misspelt name is deliberate: the message must repeat it exactly as the fixture file
    // writes it, so correcting it in one place breaks the test.
    EXPECT_NE(err2.str().find("scenarios/broken.json: step 3 (set): object 'Rihgt' not found"),
              std::string::npos)
        << err2.str();
}

// The examples in docs/ run on the shipped data and hold their expectations.
TEST_F(ScenarioTest, EveryDocumentedExampleRuns) {
    const auto dir = std::filesystem::path(PUSTOSH_FIXTURES_DIR) / ".." / ".." / "docs" / "examples";
    int seen = 0;
    // The iterator throws if the directory is missing, which fails the test. The order of the
    // entries is unspecified, so an example must not depend on another having run before it.
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        ++seen;
        std::ostringstream out, err;
        // No options are passed, so the default data directory is used in place of the fixture
        // one.
        EXPECT_EQ(runScenarioFile(e.path(), out, err), kScenarioOk) << e.path() << "\n" << err.str();
        EXPECT_FALSE(out.str().empty()) << e.path();
    }
    // Guards against a pass with nothing tested: with no .json files in the directory, the loop
    // would check nothing.
    EXPECT_GE(seen, 2);
}

// --- the command line (only runs that end before a window would open) --------------------------

int cli(std::vector<std::string> args, std::string* out = nullptr) {
    // The program name has to go in before the pointers are collected, as inserting may move the
    // strings and leave earlier pointers dangling. The arguments are taken by value so that this
    // does not alter the caller's list.
    args.insert(args.begin(), "pustosh");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = runCli(static_cast<int>(argv.size()), argv.data());
    std::string o = testing::internal::GetCapturedStdout();
    // The text is dropped, but the call is needed: it ends the capture, and googletest allows only
    // one stderr capture at a time, so the next call of cli() would abort.
    testing::internal::GetCapturedStderr();
    if (out) *out = o;
    return status;
}

TEST_F(ScenarioTest, TheCommandLineRejectsWhatItDoesNotKnow) {
    const std::string fixture = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/counters.json";
    const std::string data = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/data";
    const std::string missingData = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/no-such-dir";
    // Status 2 stands for a command line that is itself wrong: an unknown, repeated, incomplete or
    // ill-matched option. Status 1 means the command line was understood but the work failed, for
    // example on a missing data directory or scene. The numbers are written out since they are
    // what a calling shell sees.
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--bogus"}, 2},
        {{"--frames"}, 2},
        {{"--frames", "ten"}, 2},
        {{"--headless", "--frames", "-3"}, 2},
        {{"--headless", "--dt", "0"}, 2},
        {{"--headless", "--seed", "1x"}, 2},
        {{"--headless", "--fullscreen"}, 2},
        {{"--headless", "--frames", "1", "--frames", "2"}, 2},
        {{"describe", "--seed", "3"}, 2},
        {{"scenario"}, 2},
        {{"scenario", "a.json", "b.json"}, 2},
        {{"stray"}, 2},
        {{"--help"}, 0},
        {{"scenario", "--help"}, 0},
        {{"scenario", fixture, "--data", data}, 0},
        {{"scenario", fixture, "--data", data, "--seed=12"}, 0},
        {{"scenario", fixture, "--data", missingData}, 1},
        {{"--headless", "--data", data, "--scene", "counters", "--frames", "3"}, 0},
        {{"--headless", "--data", data, "--scene", "nowhere"}, 1},
        {{"--headless", "--data", missingData}, 1},
    };
    for (auto& c : cases) {
        // The joined arguments identify the failing entry, as the status numbers alone would not.
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(cli(c.args), c.status) << joined;
    }
}

TEST_F(ScenarioTest, DescribeListsEveryComponentWithFieldsAndOperations) {
    std::string out;
    ASSERT_EQ(cli({"describe"}, &out), 0);
    json d = json::parse(out);
    // Points into d, so the loop must bind by reference; a pointer to a copied element would
    // dangle after its iteration.
    const json* counter = nullptr;
    for (auto& c : d["components"])
        if (c["name"] == "TestCounter") counter = &c;
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ((*counter)["module"], "test");
    EXPECT_EQ((*counter)["fields"][0], json::parse(R"({"name": "count", "type": "int"})"));
    // Position 7 is the eighth registered field. A reference to a game object is described by the
    // type name "object".
    EXPECT_EQ((*counter)["fields"][7], json::parse(R"({"name": "target", "type": "object"})"));
    // An operation without parameters is listed as a plain string; one with parameters, like Add
    // below, is an object that names their types.
    EXPECT_EQ((*counter)["operations"][0], "Increment");
    EXPECT_EQ((*counter)["operations"][1], json::parse(R"({"name": "Add", "params": ["int"]})"));
    // The static is searched for in the whole list, because other code in the program may register
    // statics of its own and its position is not fixed.
    bool total = false;
    for (auto& s : d["statics"])
        total = total || s == json::parse(R"({"name": "TestCounter.total", "type": "int"})");
    EXPECT_TRUE(total);
}

}  // namespace
}  // namespace pustosh::test
