#pragma once
// The headless runner: the same simulation as window mode with no window, audio or GPU, at a
// fixed frame length, so a seed reproduces a run exactly. Prints one JSON summary line.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace pustosh {

struct HeadlessOptions {
    std::filesystem::path dataDir;  // empty: defaultDataDir()
    std::string scene;              // empty: the first scene of data/scenes/list.json
    long long frames = 600;         // frames to run (the run also ends when the game quits)
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;  // frame length in seconds
};

// Runs the scene and writes {"scene", "frames", "seed", "dt", "time", "objects", "hash"} to `out`.
// Returns 0, or 1 with a message on `err` when the data or the scene cannot be loaded.
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pustosh
