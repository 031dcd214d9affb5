// Determinism: the same seed, frame length and inputs reproduce a run exactly (output lines and
// state hash), and the state hash notices every kind of difference in a scene.
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/headless.hpp"
#include "platform/app/scenario.hpp"
#include "platform/app/state_hash.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Wanders by random draws every frame; every `splitEvery` fixed steps it places a copy of `spawn`.
class TestDrifter : public Component {
  public:
    float speed = 1.0f;
    // Adds up the drawn values, not how many draws were made, so two runs with equally many steps
    // still differ here when their random sequences differ.
    int draws = 0;
    int splitEvery = 0;
    // Advances only while splitEvery is above 0, because the increment sits behind that test.
    int ticks = 0;
    TemplateRef spawn;

    void update(float dt) override {
        // Held by reference so that each draw advances the engine's own generator, the one every
        // drifter shares; draws from a copy would leave the engine's sequence where it was.
        auto& r = engine().random();
        // Two declarators fix the order, x before y. Drawn as two arguments of one function call,
        // their order would be up to the compiler and a seed could give different paths.
        float dx = r.range(-1.0f, 1.0f), dy = r.range(-1.0f, 1.0f);
        transform().translate({dx * speed * dt, dy * speed * dt, 0.0f});
    }
    void fixedUpdate() override {
        draws += engine().random().range(0, 3);
        // The first test also keeps the modulo from dividing by zero. The tick is counted before
        // spawn is looked at, so a drifter without a template keeps the same count. With
        // splitEvery 3, copies come at ticks 3, 6 and 9.
        if (splitEvery > 0 && ++ticks % splitEvery == 0 && spawn)
            scene().instantiate(*spawn, transform().position(), glm::quat(1, 0, 0, 0));
    }
};

// These names are what the JSON in this file uses: "type": "TestDrifter" in a scene, and
// "component" and "field" in the scenario's set and print steps.
PUSTOSH_REGISTER {
    reflect::type<TestDrifter>("TestDrifter", "test")
        .field("speed", &TestDrifter::speed)
        .field("draws", &TestDrifter::draws)
        .field("splitEvery", &TestDrifter::splitEvery)
        .field("ticks", &TestDrifter::ticks)
        .field("spawn", &TestDrifter::spawn);
}

const std::string kData = std::string(PUSTOSH_FIXTURES_DIR) + "/scenarios/data";

struct RunResult {
    int status;
    std::string out, err;
};

// Each call has its own streams, so outputs can be compared whole. A seed given here is expected
// to win over the document's "seed"; left empty, the option stays unset.
RunResult scenario(const json& doc, std::optional<std::uint64_t> seed = std::nullopt) {
    std::ostringstream out, err;
    ScenarioOptions o;
    o.dataDir = kData;
    o.seed = seed;
    int status = runScenario(doc, out, err, o);
    return {status, out.str(), err.str()};
}

const char* kDriftScenario = R"({"seed": 42, "steps": [
    {"load": "drift"},
    {"frames": 30}, {"hash": true},
    {"instantiate": {"template": "drifter", "position": [1, 2], "rotation": 15}},
    {"touch": {"finger": 0, "phase": "down", "x": 10, "y": 20}},
    {"frames": 30}, {"hash": true},
    {"set": {"object": "Loner", "component": "TestDrifter", "field": "speed", "value": 3}},
    {"seconds": 1.5}, {"hash": true},
    {"print": {"object": "Mother", "component": "TestDrifter"}},
    {"print": {"object": "Loner/Hat", "transform": true}}
]})";

class DeterminismTest : public EngineTest {};

TEST_F(DeterminismTest, TheSameScenarioAndSeedPrintTheSameLines) {
    const json doc = json::parse(kDriftScenario);
    RunResult a = scenario(doc), b = scenario(doc);
    ASSERT_EQ(a.status, kScenarioOk) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Three hash lines, five from printing TestDrifter with its five registered fields, and one
    // for the transform. A new registered field or print step changes this sum.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 3 + 5 + 1);
    // Another seed draws differently from the first frame on.
    RunResult c = scenario(doc, 43);
    ASSERT_EQ(c.status, kScenarioOk) << c.err;
    // Compares only the first line, the hash after the first 30 frames, so the seed alone must
    // make the difference before any instantiate, touch or set step runs.
    EXPECT_NE(a.out.substr(0, a.out.find('\n')), c.out.substr(0, c.out.find('\n')));
}

TEST_F(DeterminismTest, TheHeadlessRunnerRepeatsItsSummary) {
    auto headless = [](std::uint64_t seed, long long frames) {
        std::ostringstream out, err;
        HeadlessOptions o;
        o.dataDir = kData;
        o.scene = "drift";
        o.frames = frames;
        o.seed = seed;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and would not compile in
        // a lambda that returns json.
        EXPECT_EQ(runHeadless(o, out, err), 0) << err.str();
        return json::parse(out.str());
    };
    json a = headless(7, 200), b = headless(7, 200);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["scene"], "drift");
    EXPECT_EQ(a["frames"], 200);
    EXPECT_GT(a["objects"].get<int>(), 3);  // Mother has split
    EXPECT_NE(a["hash"], headless(8, 200)["hash"]);
    EXPECT_NE(a["hash"], headless(7, 201)["hash"]);
}

TEST_F(DeterminismTest, TheHeadlessRunnerReportsAMissingScene) {
    std::ostringstream out, err;
    HeadlessOptions o;
    o.dataDir = kData;
    o.scene = "nowhere";
    EXPECT_EQ(runHeadless(o, out, err), 1);
    // A failed run leaves the output stream empty; the reason goes to the error stream only.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("scenes/nowhere.json"), std::string::npos) << err.str();
}

// A small scene built the same way each time, for comparing hashes after one change.
const json kHashScene = json::parse(R"({"objects": [
    {"name": "A", "tag": "Player", "position": [1, 2], "components": [{"type": "TestDrifter", "speed": 2}],
     "children": [{"name": "B", "position": [0, 1]}]},
    {"name": "C", "components": [{"type": "TestDrifter"}]}
]})");

struct Mutation {
    const char* what;
    std::function<void(Scene&)> apply;
};

TEST_F(DeterminismTest, TheStateHashNoticesEveryKindOfDifference) {
    // Reloads the scene before every change, so each hash reflects one change alone and the
    // mutations never pile up. An empty function gives the untouched scene.
    auto hashAfter = [&](const std::function<void(Scene&)>& change) {
        load(kHashScene);
        if (change) change(scene());
        return stateHash(scene());
    };
    const std::uint64_t base = hashAfter(nullptr);
    // Without this check the comparisons below would prove little: if reloading alone altered the
    // hash, every mutation would seem to be noticed.
    EXPECT_EQ(base, hashAfter(nullptr));
    // 64 bits at four bits a digit make 16 digits, so small hashes need leading zeros.
    EXPECT_EQ(hashHex(base).size(), 16u);

    const Mutation mutations[] = {
        {"rename", [](Scene& s) { s.find("A/B")->name = "B2"; }},
        {"tag", [](Scene& s) { s.find("C")->setTag("Player"); }},
        {"deactivate", [](Scene& s) { s.find("A/B")->setActive(false); }},
        {"move",
         [](Scene& s) {
             // B starts at local y 1, so the step is 0.0001; a hash that rounded positions to
             // three decimals would miss it.
             s.find("A/B")->transform().setLocalPosition({0, 1.0001f, 0});
         }},
        {"move the parent",
         [](Scene& s) {
             s.find("A")->transform().setPosition({1, 2.5f, 0});
         }},
        {"rotate",
         [](Scene& s) {
             s.find("C")->transform().setEulerAngles({0, 0, 1});
         }},
        {"field", [](Scene& s) { s.find("C")->getComponent<TestDrifter>()->speed = 1.5f; }},
        {"disable", [](Scene& s) { s.find("C")->getComponent<TestDrifter>()->setEnabled(false); }},
        {"add a component", [](Scene& s) { s.find("A/B")->addComponent<TestDrifter>(); }},
        {"add a child", [](Scene& s) { s.spawn("D", s.find("C")); }},
        {"add a root", [](Scene& s) { s.spawn("E"); }},
    };
    for (const auto& m : mutations) EXPECT_NE(hashAfter(m.apply), base) << m.what;
}

TEST_F(DeterminismTest, TheStateHashAfterNFramesDependsOnTheSeedOnly) {
    auto hashAfterFrames = [&](std::uint64_t seed) {
        // Both runs share one engine, so the generator must be set back before each; otherwise the
        // second run would go on from where the first stopped drawing.
        engine->random().reseed(seed);
        load(kHashScene);
        frames(50, 1.0f / 60.0f);
        return stateHash(scene());
    };
    const std::uint64_t first = hashAfterFrames(3);
    EXPECT_EQ(first, hashAfterFrames(3));
    EXPECT_NE(first, hashAfterFrames(4));
}

}  // namespace
}  // namespace pustosh::test
