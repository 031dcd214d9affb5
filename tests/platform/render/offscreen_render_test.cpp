// Drawing into memory with the software renderer (no window): text is rasterised once and then
// reused across frames and colours, stale text leaves the cache, and a scene's sprites, their
// draw order and the interface land where they should.
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/offscreen.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_cache.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using OffscreenRenderTest = EngineTest;

TEST_F(OffscreenRenderTest, TextIsRenderedOnceAndEvictedWhenStale) {
    OffscreenTarget target(320, 200);
    ASSERT_TRUE(target.ok());
    TextCache cache(target.renderer(), defaultDataDir() / "fonts" / "DejaVuSans.ttf", 8);
    ASSERT_TRUE(cache.fontLoaded());
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_NE(cache.get("Пустошь", 24), nullptr);
        ASSERT_NE(cache.get("Здоровье", 24, 0, 1), nullptr);
        cache.endFrame();
    }
    EXPECT_EQ(cache.renders(), 2u);
    EXPECT_EQ(cache.get("", 24), nullptr);
    // A new size is a new texture; many one-off strings push the cache past its limit and the
    // stale ones go, while those in use stay.
    cache.get("Пустошь", 30);
    EXPECT_EQ(cache.renders(), 3u);
    for (int i = 0; i < 20; ++i) {
        cache.get("Пустошь", 24);
        cache.get("строка " + std::to_string(i), 24);
        cache.endFrame();
    }
    EXPECT_LE(cache.size(), 8u);
    const auto before = cache.renders();
    cache.get("Пустошь", 24);
    EXPECT_EQ(cache.renders(), before);
}

TEST_F(OffscreenRenderTest, SceneDrawsSpritesInOrderAndWidgetsOnTop) {
    load(nlohmann::json::parse(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "size": 5, "background": "#000000"}]},
        {"name": "Top", "components": [{"type": "ShapeSprite", "order": 2,
          "shapes": [{"type": "rect", "size": [2, 2], "color": "#ff0000"}]}]},
        {"name": "Under", "components": [{"type": "ShapeSprite", "order": 1,
          "shapes": [{"type": "rect", "size": [4, 4], "color": "#0000ff"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ShapeSprite", "order": 9,
          "shapes": [{"type": "rect", "size": [10, 10], "color": "#ffffff"}]}]},
        {"name": "Bar", "components": [{"type": "Image", "anchor": "top_left", "size": [960, 100], "color": "#00ff00",
          "fillMethod": "horizontal", "fillAmount": 0.5}]}
    ]})"));
    OffscreenTarget target(400, 225);  // a fifth of the canvas: 22.5 pixels per unit
    ASSERT_TRUE(target.ok());
    engine->input().screenSize = {400, 225};
    Renderer renderer(target.renderer(), defaultDataDir());
    renderer.render(*engine);
    const Picture p = target.read();
    auto is = [&](int x, int y, int r, int g, int b) {
        auto px = p.at(x, y);
        return px.r == r && px.g == g && px.b == b;
    };
    EXPECT_TRUE(is(200, 112, 255, 0, 0));  // centre: the red square drawn over the blue one
    EXPECT_TRUE(is(200 + 34, 112, 0, 0, 255));  // 1.5 units right: only the blue one
    EXPECT_TRUE(is(200 + 60, 112, 0, 0, 0));  // beyond both; the hidden white one is not drawn
    EXPECT_TRUE(is(40, 10, 0, 255, 0));  // the bar's filled half (96 of its 192 pixels)
    EXPECT_TRUE(is(150, 10, 0, 0, 0));
}

}  // namespace
}  // namespace pustosh::test
