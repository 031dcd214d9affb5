#include "platform/scene/engine.hpp"

#include "platform/scene/frame_profile.hpp"

#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/audio/audio.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/task.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_system.hpp"

namespace pustosh {

std::filesystem::path defaultDataDir() {
    if (const char* env = std::getenv("PUSTOSH_DATA"); env && *env) return env;
    return PUSTOSH_DEFAULT_DATA_DIR;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (config_.dataDir.empty()) config_.dataDir = defaultDataDir();
    data_ = std::make_unique<DataStore>(*this, config_.dataDir);
    // Tags and layers are program-wide tables: read this engine's manifest before any scene
    // exists, so nothing is ever built against another data directory's layers. A bad manifest
    // is kept as an error for the caller to report (loadManifest() again throws it).
    try {
        data_->loadManifest();
    } catch (const std::exception& e) {
        manifestError_ = e.what();
        LayerTable::instance().set({});
    }
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<Audio>(!config_.headless);
    services_ = std::make_unique<Services>(!config_.headless);
    scene_ = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    scene_.reset();
    data_.reset();
    services_.reset();
}

Scene& Engine::replaceScene(std::unique_ptr<Scene> scene) {
    scene_.reset();  // the old scene goes first: a scene load replaces every object
    scene_ = std::move(scene);
    accumulator_ = 0.0;
    return *scene_;
}

Scene& Engine::newScene(const std::string& name) { return replaceScene(std::make_unique<Scene>(*this, name)); }

void Engine::loadSceneNow(const std::string& name) {
    auto next = std::make_unique<Scene>(*this, name);
    auto roots = data_->buildScene(*next, name);  // throws before the old scene is touched
    replaceScene(std::move(next));
    scene_->bringToLife(roots);
}

void Engine::requestScene(const std::string& name) { pendingScene_ = name; }

int Engine::sceneIndex() const {
    const auto& list = data_->sceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == scene_->name()) return static_cast<int>(i);
    return -1;
}

void Engine::requestSceneOffset(int offset) {
    const auto& list = data_->sceneList();
    int i = sceneIndex() + offset;
    if (i < 0 || i >= static_cast<int>(list.size())) {
        spdlog::warn("no scene at list position {} (open scene '{}')", i, scene_->name());
        return;
    }
    pendingScene_ = list[static_cast<size_t>(i)];
}

std::string Engine::platformName() const {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "IPhonePlayer";
#else
    return "LinuxPlayer";
#endif
}

void Engine::frame(float realDt) {
    const float dt = realDt * timeScale;
    lastDt_ = dt;
    Scene& s = *scene_;

    // 1. Input.
    {
        FrameProfile::Scope t(FrameProfile::Input);
        input_->beginFrame();
        if (inputPhase) inputPhase(*this);
        UiSystem::process(*this);
    }

    // 2. Fixed steps.
    fixedSteps_ = 0;
    accumulator_ += static_cast<double>(dt);
    // A tiny tolerance keeps 0.02 + 0.02 + ... from losing a step to round-off.
    constexpr double kEps = 1e-9;
    while (accumulator_ + kEps >= static_cast<double>(kFixedStep) && timeScale > 0.0f) {
        accumulator_ -= static_cast<double>(kFixedStep);
        s.fixedStep(kFixedStep);
        ++fixedSteps_;
        if (fixedSteps_ >= 10) {  // never spiral: drop what a stalled frame could not catch up
            accumulator_ = 0.0;
            break;
        }
    }
    s.advanceTime(static_cast<double>(dt));

    // 3. Creation steps of components enabled since the last frame.
    {
        FrameProfile::Scope t(FrameProfile::Starts);
        s.runStarts();
    }
    // 4. Updates; none while time stands still (the pause), so nothing that changes by a fixed
    // amount per frame moves on: the interface still answers through the input phase.
    if (timeScale > 0.0f) {
        FrameProfile::Scope t(FrameProfile::Updates);
        s.runUpdates(dt);
    }
    {
        // 5. Delayed calls.
        FrameProfile::Scope t(FrameProfile::Delayed);
        s.runDelayedCalls();
        // Then service completions are handed over and waiting tasks resume.
        services_->pump();
        s.extension<WaitingTasks>().resume();
    }
    {
        // 6. Animation controllers.
        FrameProfile::Scope t(FrameProfile::Animation);
        s.runAnimation(dt);
    }
    {
        // 7. Deferred removals (render follows in window mode).
        FrameProfile::Scope t(FrameProfile::Removals);
        s.flushRemovals();
    }
    ++frames_;
    FrameProfile::endFrame();

    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        try {
            loadSceneNow(name);
        } catch (const std::exception& e) {
            spdlog::error("scene '{}' could not be loaded: {}", name, e.what());
        }
    }
}

}  // namespace pustosh
