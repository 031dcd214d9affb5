// The window under a virtual display: `pustosh --scene demo --frames N --screenshot FILE.png`
// runs under xvfb-run with the software renderer, and the picture shows the scene: not blank,
// the Russian title's pixels drawn in its text colour, and the health bar filled to half.
// Skipped only where xvfb-run is not installed.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/picture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

using ScreenshotXvfb = EngineTest;

TEST_F(ScreenshotXvfb, DemoShowsTheWorldTheTitleAndTheHalfBar) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("pustosh_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto png = dir / "demo.png";
    // Under the sanitizer build the X and D-Bus client libraries leak a few blocks at exit that
    // are not the game's; memory errors are still caught.
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "
                            "ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(PUSTOSH_EXE) + "' --data '" + defaultDataDir().string() +
                            "' --scene demo --frames 20 --width 1280 --height 720 --screenshot '" + png.string() +
                            "' > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string error;
    auto pic = loadPicture(png, &error);
    ASSERT_TRUE(pic) << error;
    ASSERT_EQ(pic->width, 1280);
    ASSERT_EQ(pic->height, 720);

    // Not blank: many colours, and far from one flat fill.
    const auto corner = pic->at(0, pic->height - 1);
    int differing = 0;
    for (int y = 0; y < pic->height; y += 4)
        for (int x = 0; x < pic->width; x += 4) {
            auto p = pic->at(x, y);
            differing += std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b) > 30;
        }
    EXPECT_GT(differing, (pic->width / 4) * (pic->height / 4) / 5);

    // Where the interface puts the title and the bar at this window size.
    engine->input().screenSize = {1280.0f, 720.0f};
    engine->loadSceneNow("demo");
    const glm::vec2 screen = engine->input().screenSize;
    auto* title = scene().find("HUD/Title")->getComponent<Text>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text, "Пустошь — демонстрация");
    const CanvasRect t = canvasToScreen(title->rect(), screen);
    int lit = 0, total = 0;
    for (int y = static_cast<int>(t.y); y < static_cast<int>(t.y + t.h); ++y)
        for (int x = static_cast<int>(t.x); x < static_cast<int>(t.x + t.w); ++x, ++total) {
            auto p = pic->at(x, y);
            lit += p.r > 200 && p.g > 190 && p.b > 170;  // the title's warm white, not sky or rain
        }
    EXPECT_GT(lit, total / 25) << "title pixels drawn: " << lit << " of " << total;
    EXPECT_LT(lit, total / 2);

    auto* fill = scene().find("HUD/HealthBar/Fill")->getComponent<Image>();
    ASSERT_NE(fill, nullptr);
    const CanvasRect f = canvasToScreen(fill->rect(), screen);
    // Share of red pixels in a column of the bar (its label's glyphs cover part of the middle).
    auto red = [&](float share) {
        const int x = static_cast<int>(f.x + f.w * share);
        int n = 0, all = 0;
        for (int y = static_cast<int>(f.y) + 1; y < static_cast<int>(f.y + f.h) - 1; ++y, ++all) {
            auto p = pic->at(x, y);
            n += p.r > 150 && p.g < 100 && p.b < 100;
        }
        return static_cast<float>(n) / static_cast<float>(std::max(all, 1));
    };
    EXPECT_GT(red(0.05f), 0.9f);
    EXPECT_GT(red(0.45f), 0.5f);
    EXPECT_LT(red(0.55f), 0.05f);
    EXPECT_LT(red(0.95f), 0.05f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pustosh::test
