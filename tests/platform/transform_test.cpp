// The kept local matrix: however a transform's position, rotation and scale change, the matrix it
// keeps (patched when only the position moved, reused when only a parent moved) must equal the
// product worked out from scratch bit for bit, signed zeros included, since physics and drawing
// read angles and places from it. The same for the world rotation kept while a parent only moves.
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

bool sameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string show(const glm::mat4& m) {
    std::string s;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) s += std::to_string(m[c][r]) + (std::signbit(m[c][r]) ? "(-) " : " ");
    return s;
}

// The kept matrices of `o` (and of its parent, when it has one) against the product from scratch.
void expectFresh(const Transform& t, const std::string& where) {
    const glm::mat4 local = Transform::composeLocal(t.localPosition(), t.localRotation(), t.localScale());
    ASSERT_TRUE(sameBits(t.localMatrix(), local)) << where << "\n kept  " << show(t.localMatrix()) << "\n fresh "
                                                  << show(local);
    const glm::mat4 world = t.parent() ? t.parent()->localToWorld() * local : local;
    ASSERT_TRUE(sameBits(t.localToWorld(), world)) << where;
    const glm::quat turn = t.parent() ? glm::normalize(t.parent()->rotation() * t.localRotation()) : t.localRotation();
    const glm::quat kept = t.rotation();
    ASSERT_EQ(std::memcmp(&kept, &turn, sizeof turn), 0) << where << ": world rotation";
}

using TransformTest = EngineTest;

constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

TEST_F(TransformTest, KeptLocalMatrixEqualsTheFreshProductThroughEveryKindOfChange) {
    GameObject& parent = scene().createObject("parent");
    GameObject& child = scene().createObject("child", &parent);
    scene().bringToLife(parent);
    Transform& p = parent.transform();
    Transform& c = child.transform();
    struct Step {
        const char* what;
        void (*apply)(Transform& parent, Transform& child);
    };
    const Step steps[] = {
        {"child moves", [](Transform&, Transform& t) { t.setLocalPosition({2.0f, 1.0f, 0.0f}); }},
        {"child crosses x = 0", [](Transform&, Transform& t) { t.setLocalPosition({-2.0f, 1.0f, 0.0f}); }},
        {"child at -0", [](Transform&, Transform& t) { t.setLocalPosition({-0.0f, -0.0f, -0.0f}); }},
        {"child at +0", [](Transform&, Transform& t) { t.setLocalPosition({0.0f, 0.0f, 0.0f}); }},
        {"child at a denormal", [](Transform&, Transform& t) { t.setLocalPosition({-kDenormal, kDenormal, 0.0f}); }},
        {"child turns", [](Transform&, Transform& t) { t.setLocalEulerAngles({0.0f, 0.0f, 30.0f}); }},
        {"child moves turned", [](Transform&, Transform& t) { t.setLocalPosition({-3.5f, 0.25f, -1.0f}); }},
        {"child mirrored", [](Transform&, Transform& t) { t.setLocalScale({-1.0f, 1.0f, 1.0f}); }},
        {"child moves mirrored", [](Transform&, Transform& t) { t.setLocalPosition({4.0f, -0.5f, 0.0f}); }},
        {"child squashed to 0", [](Transform&, Transform& t) { t.setLocalScale({0.0f, -0.0f, 1.0f}); }},
        {"child moves squashed", [](Transform&, Transform& t) { t.setLocalPosition({-4.0f, 0.5f, 0.0f}); }},
        {"parent moves", [](Transform& t, Transform&) { t.setLocalPosition({10.0f, -3.0f, 0.0f}); }},
        {"parent turns about y", [](Transform& t, Transform&) { t.setLocalEulerAngles({0.0f, 180.0f, 0.0f}); }},
        {"parent moves turned", [](Transform& t, Transform&) { t.setLocalPosition({-10.0f, 3.0f, 0.0f}); }},
        {"child set in world", [](Transform&, Transform& t) { t.setPosition({1.0f, 2.0f, 0.0f}); }},
        {"child turned in world", [](Transform&, Transform& t) { t.setRotation(Transform::eulerToQuat({0, 0, 200})); }},
        {"child far away", [](Transform&, Transform& t) { t.setLocalPosition({3e38f, -3e38f, 0.0f}); }},
        {"child at infinity", [](Transform&, Transform& t) { t.setLocalPosition({std::numeric_limits<float>::infinity(), 0, 0}); }},
        {"child back from infinity", [](Transform&, Transform& t) { t.setLocalPosition({1.0f, 1.0f, 0.0f}); }},
        {"child moves again", [](Transform&, Transform& t) { t.setLocalPosition({1.5f, -1.0f, 0.0f}); }},
    };
    for (const Step& s : steps) {
        s.apply(p, c);
        expectFresh(p, std::string(s.what) + " (parent)");
        expectFresh(c, s.what);
    }
}

// Positions drawn from values where the signs of zeros and the crossing of zero matter, with the
// rotation and scale changed now and then, on a root and on the child of a moving parent.
TEST_F(TransformTest, KeptLocalMatrixHoldsOverABoundedRandomWalk) {
    GameObject& root = scene().createObject("root");
    GameObject& child = scene().createObject("child", &root);
    scene().bringToLife(root);
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.75f, 123.25f, -4096.0f, kDenormal, -kDenormal, 1e-30f};
    std::mt19937 rng(12345);
    auto pick = [&] { return values[rng() % std::size(values)] * (rng() % 3 == 0 ? 1.0f : static_cast<float>(rng() % 97) / 7.0f); };
    for (int i = 0; i < 3000; ++i) {
        Transform& t = rng() % 2 ? root.transform() : child.transform();
        switch (rng() % 8) {
            case 0: t.setLocalEulerAngles({0.0f, rng() % 2 ? 180.0f : 0.0f, static_cast<float>(rng() % 360)}); break;
            case 1: t.setLocalScale({pick(), pick(), 1.0f}); break;
            default: t.setLocalPosition({pick(), pick(), rng() % 4 ? 0.0f : pick()}); break;
        }
        expectFresh(root.transform(), "root, step " + std::to_string(i));
        expectFresh(child.transform(), "child, step " + std::to_string(i));
    }
}

}  // namespace
}  // namespace pustosh::test
