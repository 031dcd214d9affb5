#pragma once
// Shared test fixture: a headless engine on the shipped data (tags, layers, templates),
// program-wide state reset, and helpers to load a small scene from JSON and step frames.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh::test {

class EngineTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        reflect::Registry::instance().resetStatics();
        engine = std::make_unique<Engine>(EngineConfig{defaultDataDir(), 1, true});
        engine->data().loadManifest();
        engine->newScene("test");
    }
    void TearDown() override {
        engine.reset();
        reflect::Registry::instance().resetStatics();
    }

    Scene& scene() { return engine->scene(); }

    // Builds the objects of a scene document ({"objects": [...]}) into a fresh scene and brings them to life.
    std::vector<GameObject*> load(const nlohmann::json& doc, const std::string& file = "fixture.json") {
        Scene& s = engine->newScene("test");
        auto roots = engine->data().buildSceneFromJson(s, doc, file);
        s.bringToLife(roots);
        return roots;
    }
    // Loads tests/fixtures/NAME.json.
    std::vector<GameObject*> loadFixture(const std::string& name) {
        std::ifstream in(std::string(PUSTOSH_FIXTURES_DIR) + "/" + name);
        EXPECT_TRUE(in.good()) << "missing fixture " << name;
        return load(nlohmann::json::parse(in, nullptr, true, true), name);
    }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    void seconds(float s, float dt = 0.02f) { frames(static_cast<int>(s / dt + 0.5f), dt); }

    // Declares tags a fixture uses that the shipped data does not.
    static void declareTags(std::initializer_list<const char*> tags) {
        for (auto* t : tags) TagTable::instance().declare(t);
    }
};

}  // namespace pustosh::test
