/*
 * Checks that a default engine offers a scene whose spawned object is active.
 */
#include <gtest/gtest.h>
#include "platform/app/engine.hpp"
#include "platform/scene/scene.hpp"
using namespace pustosh;
TEST(Smoke, Builds) {
    Engine e({});
    auto& o = e.scene().spawn("a");
    EXPECT_TRUE(o.activeInHierarchy());
}
