// Scenery drawn from data: procedural tiles (the same pixels every time, seamless, each kind
// looking like what it is called), the parallax rule and region fades, and a scene of sky,
// tiled ground, parallax hills and a sign's words landing on screen in their draw order.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/ambient_motes.hpp"
#include "platform/render/offscreen.hpp"
#include "platform/render/parallax_layer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture_bank.hpp"
#include "platform/render/tile_texture.hpp"
#include "platform/render/tiled_sprite.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

struct Mean {
    float r = 0, g = 0, b = 0;
};
Mean mean(const tiles::Image& img) {
    Mean m;
    for (const Rgba8& p : img.pixels) {
        m.r += p.r;
        m.g += p.g;
        m.b += p.b;
    }
    const auto n = static_cast<float>(img.pixels.size());
    return {m.r / n, m.g / n, m.b / n};
}
// Mean colour step between neighbouring columns x and x+1 (wrapping).
float columnStep(const tiles::Image& img, int x) {
    float sum = 0;
    for (int y = 0; y < img.height; ++y) {
        const Rgba8 a = img.at(x, y), b = img.at((x + 1) % img.width, y);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    return sum / static_cast<float>(img.height);
}

TEST(TileTexture, EveryKindIsRepeatableSeamlessOpaqueAndLooksItsPart) {
    // What the average colour of each kind must be like.
    struct Look {
        const char* kind;
        bool (*ok)(const Mean&);
        const char* what;
    };
    const Look looks[] = {
        {"soil", [](const Mean& m) { return m.r > m.b + 15 && m.r < 150; }, "dark brown"},
        {"grass", [](const Mean& m) { return m.g > m.r && m.g > m.b + 20; }, "green"},
        {"moss", [](const Mean& m) { return m.g > m.r && m.g > m.b && m.g < 120; }, "dark green"},
        {"concrete", [](const Mean& m) { return std::abs(m.r - m.b) < 12 && m.r > 90; }, "light grey"},
        {"rust", [](const Mean& m) { return m.r > m.g + 25 && m.g > m.b; }, "orange-brown"},
        {"planks", [](const Mean& m) { return m.r > m.b + 20; }, "wood brown"},
        {"asphalt", [](const Mean& m) { return std::abs(m.r - m.b) < 12 && m.r < 90; }, "dark grey"},
        {"labtile", [](const Mean& m) { return m.g >= m.r && m.r > 110; }, "pale green-grey"},
    };
    ASSERT_EQ(std::size(looks), tiles::kinds().size());
    for (const Look& l : looks) {
        SCOPED_TRACE(l.kind);
        const tiles::Image a = tiles::generate(l.kind, 7, 64);
        ASSERT_EQ(a.width, 64);
        ASSERT_EQ(a.pixels.size(), 64u * 64u);
        EXPECT_EQ(tiles::generate(l.kind, 7, 64).pixels, a.pixels) << "same seed, same pixels";
        EXPECT_NE(tiles::generate(l.kind, 8, 64).pixels, a.pixels) << "another seed, another tile";
        for (const Rgba8& p : a.pixels) ASSERT_EQ(p.a, 255) << "a tile covers what it is laid on";
        EXPECT_TRUE(l.ok(mean(a))) << "should look " << l.what << ": " << mean(a).r << "," << mean(a).g << ","
                                   << mean(a).b;
        // The wrap from the last column to the first is no harsher than the tile's usual
        // neighbour-to-neighbour steps (joints drawn on purpose at the edge excepted).
        float typical = 0;
        for (int x = 8; x < 56; ++x) typical += columnStep(a, x);
        typical /= 48.0f;
        EXPECT_LT(columnStep(a, 63), typical * 4.0f + 40.0f);
    }
    EXPECT_TRUE(tiles::generate("marble", 1, 64).pixels.empty());
    EXPECT_TRUE(tiles::generate("soil", 1, 4).pixels.empty());
    // The bank paints a key once.
    const auto id = TextureBank::get().tile("rust", 3, 32);
    EXPECT_EQ(TextureBank::get().tile("rust", 3, 32), id);
    EXPECT_NE(TextureBank::get().tile("rust", 4, 32), id);
    EXPECT_EQ(TextureBank::get().tile("marble", 3, 32), 0u);
    ASSERT_NE(TextureBank::get().image(id), nullptr);
    EXPECT_EQ(TextureBank::get().image(id)->width, 32);
}

TEST(Parallax, OriginRegionsAndRepeats) {
    // At its anchor a layer stands where it was put; factor 0 rides with the camera, 1 stays.
    struct Case {
        glm::vec2 anchor, camera, factor, origin;
    };
    const Case cases[] = {
        {{10, 0}, {10, 0}, {0.3f, 0.3f}, {10, 0}},  {{0, 0}, {20, 4}, {1, 1}, {0, 0}},
        {{0, 0}, {20, 4}, {0, 0}, {20, 4}},         {{0, 0}, {20, 4}, {0.25f, 0.5f}, {15, 2}},
        {{100, 1}, {80, 1}, {0.5f, 0.0f}, {90, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec2 o = parallaxOrigin(c.anchor, c.camera, c.factor);
        EXPECT_NEAR(o.x, c.origin.x, 1e-4f);
        EXPECT_NEAR(o.y, c.origin.y, 1e-4f);
    }
    // Regions: full inside, nothing outside, neighbours summing to 1 across their shared edge.
    const glm::vec2 bolota{0, 120}, kordon{120, 240};
    EXPECT_FLOAT_EQ(regionWeight(60, bolota, 10), 1.0f);
    EXPECT_FLOAT_EQ(regionWeight(200, bolota, 10), 0.0f);
    for (float x : {114.0f, 117.5f, 120.0f, 123.0f, 126.0f})
        EXPECT_NEAR(regionWeight(x, bolota, 10) + regionWeight(x, kordon, 10), 1.0f, 1e-5f) << x;
    EXPECT_FLOAT_EQ(regionWeight(120, bolota, 10), 0.5f);
    EXPECT_FLOAT_EQ(regionWeight(-500, {0, 0}, 10), 1.0f);  // no region: everywhere
    // Copies of a layer spanning [0, 30) every 30 units that reach a view [-5, 50].
    auto [first, last] = repeatRange(0, 0, 30, 30, -5, 50);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, 1);
    std::tie(first, last) = repeatRange(0, 0, 30, 30, 0.5f, 29.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(AmbientMotesRule, SpecksStayInTheirCellAndMoveWithTime) {
    AmbientMotes m;
    m.cell = {10, 4};
    m.drift = {0.5f, -0.2f};
    for (int i = 0; i < 50; ++i)
        for (float t : {0.0f, 3.3f, 1000.0f}) {
            const glm::vec2 s = m.speck(i, t);
            ASSERT_GE(s.x, 0.0f);
            ASSERT_LT(s.x, 10.0f);
            ASSERT_GE(s.y, 0.0f);
            ASSERT_LT(s.y, 4.0f);
        }
    EXPECT_NE(m.speck(3, 0.0f), m.speck(3, 1.0f));
    EXPECT_EQ(m.speck(3, 2.0f), m.speck(3, 2.0f));
    EXPECT_NE(m.speck(3, 2.0f), m.speck(4, 2.0f));
}

using WorldArtRender = EngineTest;

TEST_F(WorldArtRender, SkyHillsTilesAndWordsLandInDrawOrder) {
    load(nlohmann::json::parse(R"({"objects": [
        {"name": "Cam", "position": [40, 0], "components": [{"type": "Camera", "size": 5, "background": "#000000"}]},
        {"name": "Sky", "components": [{"type": "SkyGradient", "top": "#0000ff", "bottom": "#0000ff", "sortingLayer": -10}]},
        {"name": "Hills", "position": [0, 0], "components": [{"type": "ParallaxLayer", "factor": [0.5, 1], "sortingLayer": -5,
          "shapes": [{"type": "rect", "offset": [0, 0], "size": [2, 2], "color": "#00ff00"}]}]},
        {"name": "Far", "components": [{"type": "ParallaxLayer", "factor": [0, 1], "region": [100, 200], "sortingLayer": -4,
          "shapes": [{"type": "rect", "size": [100, 100], "color": "#ffffff"}]}]},
        {"name": "Ground", "position": [40, -3], "components": [{"type": "TiledSprite", "tile": "concrete", "size": [20, 4], "tileSize": 2}]},
        {"name": "Over", "position": [36, -3], "components": [{"type": "ShapeSprite", "order": 5,
          "shapes": [{"type": "rect", "size": [1, 1], "color": "#ff0000"}]}]},
        {"name": "Word", "position": [40, 3], "components": [{"type": "WorldText", "text": "Свалка", "size": 1, "color": "#ffff00"}]}
    ]})"));
    OffscreenTarget target(400, 200);  // 20 pixels per unit, the view x 30..50, y -5..5
    ASSERT_TRUE(target.ok());
    engine->input().screenSize = {400, 200};
    Renderer renderer(target.renderer(), defaultDataDir());
    renderer.render(*engine);
    const Picture p = target.read();
    auto px = [&](int x, int y) { return p.at(x, y); };
    EXPECT_EQ(px(10, 10).b, 255) << "the sky fills the top";
    EXPECT_EQ(px(10, 10).r, 0) << "the far layer's region is elsewhere: not drawn";
    // Hills anchored at x 0 with factor 0.5 and the camera at 40: drawn around x 20 - out of
    // view; the anchor moves half the camera's way, so a layer at 0 shows at 20.
    EXPECT_EQ(px(200, 100).g, 0);
    // Concrete (grey, no pure colour) fills the ground box, under the red sprite drawn after it.
    const auto g = px(260, 150);
    EXPECT_GT(g.r, 60);
    EXPECT_LT(std::abs(g.r - g.b), 30);
    const auto red = px(120, 160);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    // The word: yellow pixels around its centre at (200, 40).
    int yellow = 0;
    for (int y = 28; y < 52; ++y)
        for (int x = 150; x < 250; ++x)
            if (px(x, y).r > 200 && px(x, y).g > 200 && px(x, y).b < 80) ++yellow;
    EXPECT_GT(yellow, 40);
    // A layer with factor 0.5 anchored at 0 appears at 20 with the camera at 40: move the camera
    // to 20 and it is at 10, off view; put the camera at 0 and it is at the centre.
    scene().find("Cam")->transform().setPosition({0, 0, 0});
    renderer.render(*engine);
    EXPECT_EQ(target.read().at(200, 100).g, 255);
}

TEST_F(WorldArtRender, BadArtDataIsALoadErrorNamingTheField) {
    const char* bad[] = {
        R"({"objects": [{"name": "T", "components": [{"type": "TiledSprite", "tile": "marble"}]}]})",
        R"({"objects": [{"name": "T", "components": [{"type": "TiledSprite", "tile": "soil", "tileSize": 0}]}]})",
        R"({"objects": [{"name": "M", "components": [{"type": "AmbientMotes", "cell": [0, 3]}]}]})",
        R"({"objects": [{"name": "W", "components": [{"type": "WorldText", "size": -1}]}]})",
    };
    const char* field[] = {"tile", "tileSize", "cell", "size"};
    for (size_t i = 0; i < std::size(bad); ++i) {
        try {
            load(nlohmann::json::parse(bad[i]));
            ADD_FAILURE() << "loaded: " << bad[i];
        } catch (const reflect::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(field[i]), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pustosh::test
