// Every shipped scene and template loads through the checked loader.
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Loads the templates and scenes by the names the engine's data reports, catching DataError inside
// the loops so that one bad entry is recorded and the rest are still checked.
class ShippedDataTest : public EngineTest {};

TEST_F(ShippedDataTest, EveryTemplateLoads) {
    for (const auto& name : engine->data().templateNames()) {
        try {
            EXPECT_TRUE(engine->data().templ(name)) << name;
        } catch (const reflect::DataError& e) {
            ADD_FAILURE() << "template " << name << ": " << e.what();
        }
    }
}

TEST_F(ShippedDataTest, EverySceneLoadsAndRunsAFewFrames) {
    for (const auto& name : engine->data().sceneNames()) {
        try {
            // Registry statics are not tied to one scene, so they are reset before each load to
            // keep scenes independent.
            reflect::Registry::instance().resetStatics();
            engine->loadSceneNow(name);
            frames(5);
        } catch (const reflect::DataError& e) {
            ADD_FAILURE() << "scene " << name << ": " << e.what();
        }
    }
}

TEST_F(ShippedDataTest, TheSceneListNamesExistingScenes) {
    auto scenes = engine->data().sceneNames();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(engine->data().sceneList().empty());
    for (const auto& name : engine->data().sceneList())
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), name), scenes.end()) << name << " is listed but missing";
}

}  // namespace
}  // namespace pustosh::test
