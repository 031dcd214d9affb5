#pragma once
// The engine context, on the ground floor of the engine layer (it names the systems above it only
// by declaration; app/engine.cpp composes them): program-wide time scale, the seeded random
// generator, the data store, input, and the current scene. frame() runs one frame in the fixed
// order of docs/frame.md.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/random.hpp"

namespace pustosh {

class Scene;
class DataStore;
class Input;
class Audio;
class Services;

struct EngineConfig {
    std::filesystem::path dataDir;  // empty: the built-in data directory or $PUSTOSH_DATA
    std::uint64_t seed = 1;
    bool headless = true;
};

class Engine {
public:
    static constexpr float kFixedStep = 0.02f;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    DataStore& data() { return *data_; }
    // Why the data manifest (tags, layers, scene list) could not be read at start, or empty.
    const std::string& manifestError() const { return manifestError_; }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    // Authentication, the realtime database, credential and settings stores, the log.
    Services& services() { return *services_; }

    // The scene being played; there is always one (an empty scene before the first load).
    Scene& scene() { return *scene_; }
    // Loads a scene by name now, replacing every object. Throws reflect::DataError on bad data
    // and keeps the previous scene in that case.
    void loadSceneNow(const std::string& name);
    // Scene loads requested by the game happen at the end of the frame.
    void requestScene(const std::string& name);
    // By position in the scene list relative to the open scene (+1 is the next one).
    void requestSceneOffset(int offset);
    int sceneIndex() const;  // position of the open scene in the scene list, or -1
    // Replaces the current scene with one built by the caller (tests, scenarios).
    Scene& replaceScene(std::unique_ptr<Scene> scene);
    // Makes a fresh empty scene with this engine and installs it.
    Scene& newScene(const std::string& name);

    // Program-wide time scale: 0 stops fixed steps, delayed calls and frame-time movement.
    float timeScale = 1.0f;
    // Window mode keeps its full-screen state equal to this (the options and F11 change it).
    bool fullscreen = false;
    // Time accumulated toward the next fixed step.
    double fixedAccumulator() const { return accumulator_; }
    std::uint64_t frameCount() const { return frames_; }
    float lastFrameDt() const { return lastDt_; }
    int fixedStepsRun() const { return fixedSteps_; }

    // One frame of `realDt` seconds of wall time.
    void frame(float realDt);
    // Optional input phase hook (window mode pumps SDL events here); runs first in the frame.
    std::function<void(Engine&)> inputPhase;

    // Ending the application (window or runner loop reads this).
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // "Android", "IPhonePlayer", "LinuxPlayer" — the running platform.
    std::string platformName() const;

private:
    EngineConfig config_;
    Random random_;
    std::unique_ptr<DataStore> data_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    double accumulator_ = 0.0;
    std::uint64_t frames_ = 0;
    float lastDt_ = 0.0f;
    int fixedSteps_ = 0;
    bool quitRequested_ = false;
    std::string manifestError_;
};

// The data directory: $PUSTOSH_DATA if set, otherwise the one next to the build.
std::filesystem::path defaultDataDir();

}  // namespace pustosh
