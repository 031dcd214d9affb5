// The world renderer's headless parts: camera conversions, shape data, the draw list of live
// sprites, draw order, and world placement (mirroring) of what is drawn.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shape_sprite.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

float meshArea(const Mesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec2 p = m.positions[static_cast<size_t>(m.indices[i])], q = m.positions[static_cast<size_t>(m.indices[i + 1])],
                  r = m.positions[static_cast<size_t>(m.indices[i + 2])];
        a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}

std::vector<std::string> drawNames(Scene& s) {
    std::vector<std::string> out;
    for (Renderable* x : RenderRegistry::of(s).drawList()) out.push_back(x->gameObject().name);
    return out;
}

using RenderTest = EngineTest;

TEST_F(RenderTest, CameraConversionsRoundTripAtTwoWindowSizes) {
    auto roots = load(nlohmann::json::parse(R"({"objects": [
        {"name": "Cam", "position": [3, -2, -10], "components": [{"type": "Camera", "size": 5}]}]})"));
    Camera* cam = Camera::main(scene());
    ASSERT_NE(cam, nullptr);
    for (glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine->input().screenSize = screen;
        // The screen's centre is the camera; its top edge is `size` units above it.
        glm::vec3 c = cam->screenToWorld(screen * 0.5f);
        EXPECT_NEAR(c.x, 3.0f, 1e-4f);
        EXPECT_NEAR(c.y, -2.0f, 1e-4f);
        EXPECT_NEAR(cam->screenToWorld({screen.x * 0.5f, 0}).y, 3.0f, 1e-4f);
        // The right edge sits half the aspect's width away.
        EXPECT_NEAR(cam->screenToWorld({screen.x, screen.y * 0.5f}).x, 3.0f + 5.0f * screen.x / screen.y, 1e-3f);
        for (glm::vec2 px : {glm::vec2{0, 0}, glm::vec2{17, 600}, glm::vec2{screen.x, screen.y}}) {
            glm::vec3 w = cam->screenToWorld(px);
            glm::vec2 back = cam->worldToScreen(w);
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
        glm::vec2 up = cam->worldToScreen({3.0f, -1.0f, 7.0f});  // one unit above the centre
        EXPECT_NEAR(up.y, screen.y * 0.5f - screen.y * 0.1f, 1e-2f);
    }
}

TEST_F(RenderTest, DrawListHoldsOnlyActiveSpritesInLayerOrderCreationOrder) {
    loadFixture("render/sprites.json");
    EXPECT_EQ(drawNames(scene()), (std::vector<std::string>{"Back", "Front"}));
    EXPECT_EQ(Camera::main(scene())->gameObject().name, "Cam");

    scene().find("Folder")->setActive(true);  // the child shows with its parent
    scene().find("Hidden")->setActive(true);
    // Same layer: order 0 before order 5, then creation.
    EXPECT_EQ(drawNames(scene()), (std::vector<std::string>{"Hidden", "Inner", "Back", "Front"}));

    scene().find("Back")->setActive(false);
    scene().find("Front")->getComponent<ShapeSprite>()->setEnabled(false);
    EXPECT_EQ(drawNames(scene()), (std::vector<std::string>{"Hidden", "Inner"}));

    // An order changed by code is seen without anyone re-registering.
    scene().find("Hidden")->getComponent<ShapeSprite>()->order = 1;
    EXPECT_EQ(drawNames(scene()), (std::vector<std::string>{"Inner", "Hidden"}));

    scene().destroy(scene().find("Folder/Inner"));
    engine->frame(0.02f);
    EXPECT_EQ(drawNames(scene()), (std::vector<std::string>{"Hidden"}));

    // The camera that comes on first in creation order wins; switching it off hands over.
    scene().find("CamOff")->setActive(true);
    EXPECT_EQ(Camera::main(scene())->gameObject().name, "CamOff");
    scene().find("CamOff")->setActive(false);
    EXPECT_EQ(Camera::main(scene())->gameObject().name, "Cam");

    // A scene load replaces everything: the new scene starts with nothing to draw.
    engine->newScene("other");
    EXPECT_EQ(RenderRegistry::of(scene()).size(), 0u);
    EXPECT_EQ(Camera::main(scene()), nullptr);
}

TEST_F(RenderTest, BadShapeDataIsRejectedNamingTheProblem) {
    struct Case {
        const char* shape;
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "star"})", "unknown shape type 'star'"},
        {R"({"size": [1, 1]})", "needs \"type\""},
        {R"({"type": "rect"})", "needs \"size\""},
        {R"({"type": "rect", "size": [1, -1]})", "'size' must be positive"},
        {R"({"type": "rect", "size": [1, 1], "radius": 2})", "unknown key 'radius' in a rect shape"},
        {R"({"type": "circle", "radius": 0})", "'radius' must be greater than 0"},
        {R"({"type": "circle", "radius": 1, "alpha": 2})", "'alpha' must lie in 0..1"},
        {R"({"type": "circle", "radius": 1, "color": "#12"})", "colour"},
        {R"({"type": "polygon", "points": [[0, 0], [1, 0]]})", "at least 3 points"},
        {R"({"type": "polygon", "points": [[0, 0], [1, 1], [1, 0], [0, 1]]})", "cross themselves"},
        {R"({"type": "polygon", "points": [[0, 0], [1, 1], [2, 2]]})", "enclose no area"},
        {R"({"type": "line", "points": [[0, 0], [1, 0]], "thickness": -1})", "'thickness' must be greater than 0"},
        {R"({"type": "capsule", "size": [1, 2], "segments": 2})", "'segments' must be a whole number"},
        {R"({"type": "rect", "size": [1, 1], "offset": [1]})", "'offset' must be [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Body", "components": [)"
                                                     R"({"type": "ShapeSprite", "shapes": [{"type": "rect", "size": [1, 1]}, )") +
                                         c.shape + "]}]}]}");
        try {
            load(doc, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const reflect::DataError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
            EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find("Body"), std::string::npos) << msg;
            EXPECT_NE(msg.find("item 1"), std::string::npos) << msg;  // which shape of the list
        }
    }
}

TEST_F(RenderTest, ShapesTriangulateToTheirArea) {
    struct Case {
        const char* shape;
        float area;
        float tolerance;
    };
    const Case cases[] = {
        {R"({"type": "rect", "size": [2, 3], "rotation": 30, "offset": [5, 5]})", 6.0f, 1e-4f},
        {R"({"type": "circle", "radius": 1, "segments": 64})", 3.1416f, 0.02f},
        {R"({"type": "capsule", "size": [1, 3], "segments": 64})", 2.0f + 0.7854f, 0.02f},
        {R"({"type": "capsule", "size": [3, 1], "segments": 64})", 2.0f + 0.7854f, 0.02f},
        // An L: concave, 3 squares.
        {R"({"type": "polygon", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]})", 3.0f, 1e-4f},
        // The same L wound clockwise.
        {R"({"type": "polygon", "points": [[0, 2], [1, 2], [1, 1], [2, 1], [2, 0], [0, 0]]})", 3.0f, 1e-4f},
        {R"({"type": "line", "points": [[0, 0], [4, 0]], "thickness": 0.5})", 4.5f * 0.5f, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Mesh m;
        appendShape(parseShape(nlohmann::json::parse(c.shape)), m);
        EXPECT_NEAR(meshArea(m), c.area, c.tolerance);
    }
}

TEST_F(RenderTest, SpritesDrawWithTheirFullWorldPlacement) {
    // A shape one unit to the right of its object. Drawn under a parent turned 180 degrees about
    // y, or with a negative x scale, it lands one unit to the left.
    load(nlohmann::json::parse(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "size": 5}]},
        {"name": "Plain", "components": [{"type": "ShapeSprite", "shapes": [{"type": "rect", "offset": [1, 0], "size": [0.2, 0.2]}]}]},
        {"name": "Facing", "rotation": [0, 180, 0], "children": [
          {"name": "Arm", "components": [{"type": "ShapeSprite", "shapes": [{"type": "rect", "offset": [1, 0], "size": [0.2, 0.2]}]}]}]},
        {"name": "Flipped", "scale": [-1, 1], "components": [{"type": "ShapeSprite", "shapes": [{"type": "rect", "offset": [1, 0], "size": [0.2, 0.2]}]}]},
        {"name": "Moved", "position": [0, 2], "rotation": 90, "scale": 2, "components": [{"type": "ShapeSprite", "shapes": [{"type": "rect", "offset": [1, 0], "size": [0.2, 0.2]}]}]},
        {"name": "Far", "position": [6, 0], "components": [{"type": "ShapeSprite", "shapes": [{"type": "rect", "offset": [-2, 0], "size": [0.2, 0.2]}]}]}
    ]})"));
    const glm::vec2 screen{1000, 1000};  // 100 pixels per unit, origin at (500, 500)
    View view = cameraView(scene(), screen);
    auto centreOf = [&](const char* path) {
        DrawBatch b;
        scene().find(path)->getComponent<ShapeSprite>()->draw(b, view);
        glm::vec2 sum{0};
        for (auto& v : b.vertices) sum += glm::vec2{v.x, v.y};
        return sum / static_cast<float>(b.vertices.size());
    };
    auto expectAt = [&](const char* path, glm::vec2 want) {
        glm::vec2 got = centreOf(path);
        EXPECT_NEAR(got.x, want.x, 1e-2f) << path;
        EXPECT_NEAR(got.y, want.y, 1e-2f) << path;
    };
    expectAt("Plain", {600, 500});
    expectAt("Facing/Arm", {400, 500});
    expectAt("Flipped", {400, 500});
    expectAt("Moved", {500, 300 - 200});  // turned to point up, twice as far, from (0, 2)
    // A sprite whose shapes are in view is drawn even when its object is not; one out of view is not.
    expectAt("Far", {900, 500});
    scene().find("Far")->transform().setPosition({12, 0, 0});
    DrawBatch none;
    scene().find("Far")->getComponent<ShapeSprite>()->draw(none, view);
    EXPECT_TRUE(none.vertices.empty());
}

}  // namespace
}  // namespace pustosh::test
