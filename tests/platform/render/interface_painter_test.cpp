// The outlines of interface images: a rectangle or circle cut to its fill amount.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/interface_painter.hpp"

namespace pustosh {
namespace {

float area(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::abs(a) * 0.5f;
}

TEST(InterfaceImage, FillCutsTheOutlineToItsShare) {
    struct Case {
        bool circle;
        const char* method;
        float fill;
        float share;  // of the full area
    };
    const Case cases[] = {
        {false, "none", 0.3f, 1.0f},       {false, "horizontal", 0.5f, 0.5f}, {false, "horizontal", 0.0f, 0.0f},
        {false, "vertical", 0.25f, 0.25f}, {false, "radial", 0.25f, 0.25f},   {false, "radial", 0.625f, 0.625f},
        {false, "radial", 1.0f, 1.0f},     {true, "horizontal", 0.5f, 0.5f},  {true, "radial", 0.75f, 0.75f},
        {false, "horizontal", 1.7f, 1.0f},
    };
    // A square: at whole eighths of a turn a pie's share of the area equals its share of the
    // angle, which holds only when the corners inside the pie are kept.
    const float x = 10, y = 20, w = 400, h = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.circle ? "circle " : "rect ") << c.method << " " << c.fill);
        std::vector<glm::vec2> full, cut;
        imageOutline(x, y, w, h, c.circle, "none", 1.0f, full);
        imageOutline(x, y, w, h, c.circle, c.method, c.fill, cut);
        EXPECT_NEAR(cut.empty() ? 0.0f : area(cut) / area(full), c.share, 0.01f);
    }
    // A horizontal fill keeps the left part; a vertical one the bottom part.
    std::vector<glm::vec2> p;
    imageOutline(x, y, w, h, false, "horizontal", 0.5f, p);
    for (auto& v : p) EXPECT_LE(v.x, x + w * 0.5f + 1e-3f);
    imageOutline(x, y, w, h, false, "vertical", 0.5f, p);
    for (auto& v : p) EXPECT_GE(v.y, y + h * 0.5f - 1e-3f);
}

}  // namespace
}  // namespace pustosh
