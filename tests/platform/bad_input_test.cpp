// Bad input through the real command line: each malformed scene, template, controller, bindings
// file, scenario or option ends with a message naming the file and the place and a non-zero exit,
// never a crash, a hang or a sanitizer report. The limits hold at their edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/app/cli.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/reflect/registry.hpp"

namespace pustosh::test {
namespace {

namespace fs = std::filesystem;

// A throwaway data folder: the fixture tags and layers, an empty scene list, plus the files a
// case writes.
class BadInputTest : public ::testing::Test {
  protected:
    // Made anew by SetUp for each test and handed to the program by run() as its --data folder.
    fs::path dir;

    void SetUp() override {
        // The counter separates tests within one process and the process id separates processes
        // running side by side, so no two tests share a folder.
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("pustosh_bad_input_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // A folder left by an earlier process with the same id must go first: copy_file with no
        // options fails when its target already exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        const fs::path fixtures = fs::path(PUSTOSH_FIXTURES_DIR) / "data";
        fs::copy_file(fixtures / "tags.json", dir / "tags.json");
        fs::copy_file(fixtures / "layers.json", dir / "layers.json");
        // The list names a scene whose file doesn't exist until runScene writes it. The scene "ok"
        // isn't listed, yet --scene and a scenario's load step can still name it.
        write("scenes/list.json", R"({"scenes": ["bad"]})");
        write("scenes/ok.json", R"({"objects": [{"name": "A"}]})");
    }
    void TearDown() override {
        std::error_code ec;
        // The overload taking an error code doesn't throw on a file system error, so a failed
        // clean-up can't fail the test.
        fs::remove_all(dir, ec);
        // runCli runs inside the test process, so static fields changed by a scene or scenario
        // would otherwise carry over into the next test. Runs within one test get no such reset.
        reflect::Registry::instance().resetStatics();
    }

    // Makes missing parent folders, so a case can write "animations/a.json" without preparing
    // anything, and replaces a file that is already there.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a run reads it.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }

    struct Result {
        int code;
        std::string err;
    };
    // Calls the command line's entry point in this process, with both output streams captured. The
    // arguments are taken by value because argv needs writable strings that live through the call.
    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), "pustosh");
        args.push_back("--data");
        args.push_back(dir.string());
        std::vector<char*> argv;
        // The pointers lead into the strings held by args, so --data and its folder must be added
        // before this loop; a later push_back could move the strings and leave argv dangling.
        for (auto& a : args) argv.push_back(a.data());
        // The closing null follows the convention for main and isn't counted in the argument
        // count, which comes from args.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int code = runCli(static_cast<int>(args.size()), argv.data());
        (void)::testing::internal::GetCapturedStdout();
        return {code, ::testing::internal::GetCapturedStderr()};
    }
    // Overwrites the same bad.json on each call, so a test can try many scenes in one folder.
    Result runScene(const std::string& sceneJson) {
        write("scenes/bad.json", sceneJson);
        return run({"--headless", "--scene", "bad", "--frames", "3"});
    }
    // The extra text lands ahead of the steps key and must bring its own trailing comma, as in
    // "dt": 1e-300, followed by a space. Both parts are pasted in unchecked, which lets a case
    // write a second steps key.
    Result runScenario(const std::string& steps, const std::string& extra = "") {
        write("s.json", "{" + extra + "\"steps\": " + steps + "}");
        return run({"scenario", (dir / "s.json").string()});
    }
};

// Builds a chain of objects, each the only child of the one before: nested(2) gives {"name": "L0",
// "children": [{"name": "L1"}]}. The JSON depth of the result is 2 * levels - 1, since each object
// but the last also opens a children list.
std::string nested(int levels) {
    std::string s = R"({"name": "L0")";
    for (int i = 1; i < levels; ++i) s += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
    for (int i = 1; i < levels; ++i) s += "}]";
    return s + "}";
}

// Wraps component text in a scene with one object named P, the name the expected messages quote.
std::string objects(const std::string& components) {
    return R"({"objects": [{"name": "P", "components": [)" + components + "]}]}";
}

TEST_F(BadInputTest, EveryBadSceneEndsWithAMessageNamingFileAndPlace) {
    // The coordinates stay between 0 and 6, so the number of points is the only thing to refuse.
    std::string bigPolygon = R"({"type": "polygon", "points": [)";
    for (int i = 0; i < 100000; ++i)
        bigPolygon +=
            (i ? "," : "") + std::string("[") + std::to_string(i % 7) + "," + std::to_string(i % 5) + "]";
    bigPolygon += "]}";
    // The sizes pick which check answers. 1e400 overflows a double and fails in the JSON parser;
    // 1e39 fits a double but not a float; 3e38 fits a float and so reaches the field's own range.
    // nested(40) is 79 levels deep, 81 with the two around it, past the limit of 64.
    struct Case {
        const char* what;
        std::string scene;
        // Looked for as a part of the error output, so a case may give just the stretch that
        // matters to it.
        std::string expected;
    } cases[] = {
        {"position beyond float range", R"({"objects": [{"name": "P", "position": [1e39, 0]}]})",
         "scenes/bad.json: object 'P': position: 1e+39 is out of range"},
        {"huge rotation", R"({"objects": [{"name": "P", "rotation": 1e300}]})", "object 'P': rotation:"},
        {"scale beyond range", R"({"objects": [{"name": "P", "scale": [1e15, 1]}]})", "object 'P': scale:"},
        {"collider of 1e15", objects(R"({"type": "BoxCollider2D", "size": [1e15, 1]})"),
         "object 'P': component 'BoxCollider2D': field 'size': must be from 0 to 10000"},
        {"circle of infinite radius", objects(R"({"type": "CircleCollider2D", "radius": 1e400})"),
         "scenes/bad.json: not valid JSON: [json.exception.out_of_range.406] number overflow"},
        {"circle beyond range", objects(R"({"type": "CircleCollider2D", "radius": 3e38})"),
         "component 'CircleCollider2D': field 'radius': must be from 0 to 10000"},
        {"negative capsule", objects(R"({"type": "CapsuleCollider2D", "size": [-1, 2]})"),
         "field 'size': must be from 0"},
        {"mass beyond range", objects(R"({"type": "Rigidbody2D", "mass": 1e30})"),
         "field 'mass': must be from 0"},
        {"2^64-1 into an integer", objects(R"({"type": "TextInput", "maxLength": 18446744073709551615})"),
         "component 'TextInput': field 'maxLength': expected a 32-bit integer"},
        {"duplicate key", R"({"objects": [{"name": "P", "name": "Q"}]})",
         "scenes/bad.json: key 'name' given twice"},
        {"nesting past the limit", "{\"objects\": [" + nested(40) + "]}",
         "scenes/bad.json: nesting deeper than 64"},
        {"polygon of 100000 points", objects(R"({"type": "ShapeSprite", "shapes": [)" + bigPolygon + "]}"),
         "component 'ShapeSprite': field 'shapes': item 0: polygon shape has 100000 points; at most 512"},
        {"over-long template name",
         R"({"objects": [{"name": "P", "template": ")" + std::string(5000, 'a') + "\"}]}",
         "scenes/bad.json: object 'P': template name 'aaaa"},
        {"template name with a space", R"({"objects": [{"name": "P", "template": "a b"}]})",
         "scenes/bad.json: object 'P': template name 'a b' is not a plain name"},
        {"not JSON", R"({"objects": [)", "scenes/bad.json: not valid JSON"},
        {"colour channel out of range", objects(R"({"type": "Text", "color": [2, 0, 0]})"), "field 'color'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = runScene(c.scene);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // The template name of 5000 characters would break this bound if it were quoted whole.
        EXPECT_LT(r.err.size(), 2000u) << "the message quotes too much";
    }
}

TEST_F(BadInputTest, FilesInTheWrongPlaceAreNamed) {
    // A folder where a template file is expected.
    fs::create_directories(dir / "templates" / "box.json");
    Result r = runScene(R"({"objects": [{"name": "P", "template": "box"}]})");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("templates/box.json: is a folder"), std::string::npos) << r.err;

    // A template nesting other templates past the limit names the place.
    for (int i = 0; i < 20; ++i)
        write("templates/t" + std::to_string(i) + ".json",
              R"({"name": "T", "children": [{"template": "t)" + std::to_string(i + 1) + "\"}]}");
    // Ends the chain t0 to t20 without a cycle or a missing file, so its length of 21 templates is
    // the only reason to refuse it.
    write("templates/t20.json", R"({"name": "End"})");
    r = runScene(R"({"objects": [{"name": "P", "template": "t0"}]})");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("nested more than 16 templates deep"), std::string::npos) << r.err;

    // physics.json naming layers while layers.json is missing blames layers.json.
    write("physics.json", R"({"ignore": [["Player", "Ground"]]})");
    // The copy made by SetUp is removed only now, because the runs above need a complete data
    // folder.
    fs::remove(dir / "layers.json");
    r = runScene(R"({"objects": [{"name": "P"}]})");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("layers.json: cannot open file"), std::string::npos) << r.err;
}

TEST_F(BadInputTest, TheDeepestAcceptedNestingLoadsAndOneMoreIsRefused) {
    // {"objects": [ is two levels; each object below adds an object and a children list.
    int levels = 1;
    while (2 + 2 * (levels + 1) - 1 <= reflect::kMaxJsonDepth) ++levels;
    // With a limit of 64 the loop stops at 31 objects, a depth of 2 + 61 = 63. Depth grows by two
    // per object, so one more gives 65 and 64 itself is never met.
    Result r = runScene("{\"objects\": [" + nested(levels) + "]}");
    EXPECT_EQ(r.code, 0) << r.err;
    r = runScene("{\"objects\": [" + nested(levels + 1) + "]}");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("nesting deeper than"), std::string::npos) << r.err;

    std::string points = R"({"type": "polygon", "points": [[0,0],[1,0])";
    // Adds points 3 to 512, from [1,2e-3] up to [1,511e-3], all different; with the two above that
    // is exactly the largest count allowed.
    for (int i = 2; i < 512; ++i) points += ",[1," + std::to_string(i) + "e-3]";
    points += "]}";
    r = runScene(objects(R"({"type": "ShapeSprite", "shapes": [)" + points + "]}"));
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(BadInputTest, EveryBadScenarioEndsWithAMessageNamingTheStep) {
    // Steps are counted from 1 in the messages, so a fault in the third entry is reported as step
    // 3.
    struct Case {
        const char* what;
        std::string steps;
        std::string extra;
        std::string expected;
    } cases[] = {
        {"set beyond float range",
         R"([{"load": "ok"}, {"create": {"name": "J", "components": [{"type": "Joystick"}]}},
             {"set": {"object": "J", "component": "Joystick", "field": "radius", "value": 1e39}}])",
         "", "step 3 (set)"},
        {"position beyond range", R"([{"load": "ok"}, {"set": {"object": "A", "position": [1e300, 0]}}])", "",
         "step 2 (set): 'position' must be [x, y] or [x, y, z]"},
        {"dt too small", R"([])", R"("dt": 1e-300, )",
         "'dt' must be a frame length in seconds, from 0.0001 to 1"},
        {"unknown action", R"([{"action": {"name": "jumpp"}}])", "",
         "step 1 (action): unknown action 'jumpp'"},
        {"unknown axis", R"([{"axis": {"name": "look_x", "value": 0.5}}])", "",
         "step 1 (axis): unknown axis 'look_x'"},
        {"axis out of range", R"([{"axis": {"name": "move_x", "value": 7}}])", "",
         "'value' must be from -1 to 1"},
        {"negative tolerance",
         R"([{"expect": {"static": "PlayerDispatch.faction", "near": 0, "tolerance": -1}}])", "",
         "'tolerance' must be 0 or more"},
        {"too many frames", R"([{"frames": 18446744073709551615}])", "", "step 1 (frames)"},
        {"too many seconds", R"([{"seconds": 1e8}])", "",
         "step 1 (seconds): 100000000 seconds are more than 1000000 frames"},
        {"seconds beyond any range", R"([{"seconds": 1e12}])", "",
         "step 1 (seconds): expected a finite number"},
        {"finger out of range", R"([{"touch": {"finger": 1099511627776, "phase": "down", "x": 1, "y": 1}}])",
         "", "step 1 (touch)"},
        {"duplicate steps key", R"([], "steps": [{"frames": 1}])", "", "key 'steps' given twice"},
        {"joystick beyond its range", R"([{"joystick": {"object": "J", "h": 1e30, "v": 0}}])", "",
         "step 1 (joystick)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = runScenario(c.steps, c.extra);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // Checked apart from the expected text, which starts at the step or the key and leaves out
        // the file.
        EXPECT_NE(r.err.find("s.json"), std::string::npos) << r.err;
    }
}

TEST_F(BadInputTest, BadOptionsAreRefused) {
    // 0x1p-4 is 0.0625 and the spaced and signed forms are 0.1, all within range, so they are
    // refused for their spelling; a plain strtod would read them. The other two, inf and 1e-300,
    // are refused for their value.
    for (const char* dt : {"0x1p-4", " 0.1", "+0.1", "inf", "1e-300", "0.1 "}) {
        SCOPED_TRACE(dt);
        const Result r = run({"--headless", "--scene", "ok", "--frames", "1", "--dt", dt});
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("--dt expects seconds from 0.0001 to 1"), std::string::npos) << r.err;
    }
    // The same command with a plain number must succeed, which shows that the refusals above come
    // from the value of --dt alone.
    const Result ok = run({"--headless", "--scene", "ok", "--frames", "1", "--dt", "0.02"});
    EXPECT_EQ(ok.code, 0) << ok.err;
}

TEST_F(BadInputTest, BadControllersAndBindingsNameTheirFile) {
    // The scene that uses the controller is well formed, so the message has to name the
    // controller's file and not the scene's.
    write("animations/a.json", R"({"entry": "S", "states": {"S": {"length": 1e400}}})");
    Result r = runScene(objects(R"({"type": "Animator", "controller": "a"})"));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("animations/a.json"), std::string::npos) << r.err;

    // Both entries hold the same value: repeating a key is refused even when the two agree.
    write("animations/b.json", R"({"entry": "S", "entry": "S", "states": {"S": {"length": 1}}})");
    r = runScene(objects(R"({"type": "Animator", "controller": "b"})"));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("animations/b.json: key 'entry' given twice"), std::string::npos) << r.err;
}

// Random damage to a shipped scene: whatever the bytes, the run ends with an exit code (the
// sanitizer build turns a crash or undefined behaviour into a failure here). Bounded: a fixed
// seed and a few hundred runs.
TEST_F(BadInputTest, RandomlyDamagedScenesNeverCrash) {
    std::ifstream in(fs::path(PUSTOSH_FIXTURES_DIR) / "data" / "scenes" / "first.json", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unopened or empty fixture must stop the test here, since the modulo by the text's size
    // below would divide by zero.
    ASSERT_FALSE(original.empty());
    // The standard fixes this generator's output for a given seed, and plain modulo keeps the
    // picks the same on all platforms, which the library's distributions don't promise.
    std::mt19937 rng(12345);
    const char* tokens[] = {
        "1e39", "-1e400", "18446744073709551615", "[[[[[[", "{}", "null", "\"\"", "1e-320", ",", "\"name\""};
    for (int round = 0; round < 200; ++round) {
        // Each round starts from the undamaged text, so damage doesn't pile up over the rounds.
        std::string s = original;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The text must not run empty before the last edit. Three erasures take at most 24
            // characters, so the fixture has to be longer than that.
            const size_t at = rng() % s.size();
            switch (rng() % 3) {
                case 0:
                    // Gives byte values from 0 to 127, control characters and the null byte
                    // included.
                    s[at] = static_cast<char>(rng() % 128);
                    break;
                case 1:
                    s.insert(at, tokens[rng() % std::size(tokens)]);
                    break;
                default:
                    // Takes out 1 to 8 characters; erase stops at the end of the text when fewer
                    // are left.
                    s.erase(at, 1 + rng() % 8);
                    break;
            }
        }
        write("scenes/bad.json", s);
        const Result r = run({"--headless", "--scene", "bad", "--frames", "2"});
        // Some damage leaves a scene that still loads, so a zero exit code is accepted; only a
        // refusal has to name the file.
        if (r.code != 0) {
            // Prints the damaged text on failure, so the case can be repeated without replaying
            // the rounds before it.
            EXPECT_NE(r.err.find("bad.json"), std::string::npos) << s << "\n" << r.err;
        }
    }
}

}  // namespace
}  // namespace pustosh::test
