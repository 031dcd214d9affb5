#pragma once
// Scenario scripts: a JSON list of steps run headless at a fixed frame length against a fresh
// engine (load a scene, create objects, set fields, call operations, press buttons, move
// joysticks, touch the screen, step frames, print and check values). The format is described in
// docs/scenarios.md. Results go to `out` as one JSON object per line; diagnostics go to `err`.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pustosh {

// Exit codes of a scenario run (also the process exit code of `pustosh scenario`).
enum ScenarioStatus : int {
    kScenarioOk = 0,            // every step ran and every expectation held
    kScenarioError = 1,         // malformed file, unknown name, bad data: the run stopped at that step
    kScenarioExpectFailed = 3,  // every step ran, one or more "expect" steps did not hold
};

struct ScenarioOptions {
    std::filesystem::path dataDir;      // empty: defaultDataDir()
    std::optional<std::uint64_t> seed;  // overrides the file's "seed"
    std::string source = "scenario";    // names the script in messages ("scenario docs/examples/x.json")
    long long maxFrames = -1;           // frames the whole run may step (-1: no limit); a step past it stops the run
};

// Checks the whole script first (nothing runs when a step is malformed), then runs it.
// Program-wide statics are reset before the run.
int runScenario(const nlohmann::json& doc, std::ostream& out, std::ostream& err,
                const ScenarioOptions& options = {});

// Reads FILE (JSON, comments allowed) and runs it; messages name the file.
int runScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                    ScenarioOptions options = {});

}  // namespace pustosh
