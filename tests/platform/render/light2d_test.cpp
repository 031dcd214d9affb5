// Lights as the renderer sees them: the ambient colour of the first global light (white without
// one, when no lighting pass runs), the additive shapes of the point and cone lights that reach
// the view, and a cone turned round by a parent mirrored about y.
#include <gtest/gtest.h>

#include "platform/render/light2d.hpp"
#include "platform/render/renderable.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Each test loads a small scene from JSON and inspects the light list or the vertices built from
// it, so no window or renderer is needed.
class Light2DTest : public EngineTest {
  protected:
    View view() {
        View v;
        v.screenSize = {1920, 1080};
        v.pixelsPerUnit = 100;
        // The columns are the x axis, the y axis and the origin. The negative y scale turns world
        // up into screen up: world (1, 2) lands at (1060, 340).
        v.worldToScreen = {{100, 0}, {0, -100}, {960, 540}};  // the world origin at the screen's centre
        return v;
    }
    // A plain mean of the vertices, not weighted by area, which is enough to tell left from right.
    // The batch must not be empty, since the sum is divided by the vertex count.
    glm::vec2 centroid(const DrawBatch& b) {
        glm::vec2 c{0};
        for (const Vertex& v : b.vertices) c += glm::vec2(v.x, v.y);
        return c / static_cast<float>(b.vertices.size());
    }
};

TEST_F(Light2DTest, AmbientIsTheFirstGlobalLightAndWhiteWithoutOne) {
    load(json::parse(
        R"({"objects": [{"name": "Lamp", "components": [{"type": "Light2D", "kind": "point"}]}]})"));
    LightList& lights = LightList::of(scene());
    EXPECT_FALSE(needsLightPass(lights)) << "no global light: the world is drawn as it is";
    load(json::parse(R"({"objects": [
        {"name": "Night", "components": [{"type": "Light2D", "kind": "global", "color": [0.2, 0.4, 0.8], "intensity": 0.5}]},
        {"name": "Later", "components": [{"type": "Light2D", "kind": "global", "color": [1, 1, 1]}]}
    ]})"));
    LightList& l2 = LightList::of(scene());
    const Color a = ambientLight(l2);
    // Colour times intensity: 0.2 * 0.5 = 0.1, and likewise for the other channels. The white
    // light after it adds nothing.
    EXPECT_FLOAT_EQ(a.r, 0.1f);
    EXPECT_FLOAT_EQ(a.g, 0.2f);
    EXPECT_FLOAT_EQ(a.b, 0.4f);
    EXPECT_TRUE(needsLightPass(l2));
    scene().find("Night")->setActive(false);
    EXPECT_FALSE(needsLightPass(l2)) << "the next live global light is white";
}

TEST_F(Light2DTest, PointAndConeLightsInViewAddShapesAndMirroringTurnsACone) {
    load(json::parse(R"({"objects": [
        {"name": "Far", "position": [100, 0], "components": [{"type": "Light2D", "kind": "point", "radius": 3}]},
        {"name": "Off", "position": [0, 0], "components": [{"type": "Light2D", "kind": "point", "intensity": 0}]},
        {"name": "Rig", "position": [0, 0], "children": [
            {"name": "Beam", "components": [{"type": "Light2D", "kind": "cone", "radius": 4, "angle": 40, "direction": 0,
                                               "color": [1, 0.5, 0]}]}]}
    ]})"));
    LightList& lights = LightList::of(scene());
    DrawBatch b;
    buildLightShapes(lights, view(), b);
    ASSERT_FALSE(b.vertices.empty()) << "the cone at the origin is in view";
    EXPECT_EQ(b.vertices.front().r, 255);
    // 0.5 * 255 is 127.5, so this expects rounding up to 128, not truncation to 127.
    EXPECT_EQ(b.vertices.front().g, 128);
    EXPECT_EQ(b.vertices.front().b, 0);
    EXPECT_GT(centroid(b).x, 960.0f) << "pointing along +x";
    // The cone reaches 4 units * 100 pixels = 400 right of the centre, with one pixel of slack.
    // The far light would sit near x = 10960.
    for (const Vertex& v : b.vertices)
        EXPECT_LT(v.x, 960.0f + 401.0f) << "nothing beyond the radius, nothing from far lights";
    // Half a turn about y sends local +x to world -x, while the cone's own direction stays 0.
    scene().find("Rig")->transform().setLocalEulerAngles({0, 180, 0});
    b.clear();
    buildLightShapes(lights, view(), b);
    ASSERT_FALSE(b.vertices.empty());
    EXPECT_LT(centroid(b).x, 960.0f) << "a parent turned about y mirrors the cone";
    // Only the parent is switched off, so the cone must drop out through its ancestor's state.
    scene().find("Rig")->setActive(false);
    b.clear();
    buildLightShapes(lights, view(), b);
    EXPECT_TRUE(b.vertices.empty()) << "inactive lights and lights out of view add nothing";
}

}  // namespace
}  // namespace pustosh::test
