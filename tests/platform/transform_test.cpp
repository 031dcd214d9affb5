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

// The product worked out entry by entry gives the general product's bits for every mix of the
// values where signs of zeros, tiny and huge products, mirroring and non-finite values matter:
// every rotation, position and scale of the tables below against each other, then random picks
// of each component from the awkward values.
TEST(TransformProductTest, TermByTermProductEqualsTheGeneralOne) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float awkward[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.75f, 2.0f, kDenormal, -kDenormal, 1e-30f, -1e-25f,
                             1e-20f, 3e38f, -3e38f, 1e20f, inf, -inf, nan, 0.70710677f, -0.70710677f};
    std::vector<glm::quat> turns = {glm::quat(1, 0, 0, 0),     glm::quat(-1, 0, 0, 0),     glm::quat(1, -0.0f, -0.0f, 0),
                                    glm::quat(0, 0, 0, 1),     glm::quat(-0.0f, -0.0f, -0.0f, -1), glm::quat(0, 0, 1, 0),
                                    glm::quat(0, -0.0f, 1, -0.0f), glm::quat(2, 0, 0, 0),  glm::quat(1e20f, 0, 0, 1e20f),
                                    glm::quat(nan, 0, 0, 0),   glm::quat(1, 0, 0, inf),    glm::quat(0.5f, 0.5f, 0.5f, 0.5f)};
    for (float z : {0.0f, 1.0f, 30.0f, 90.0f, 180.0f, 200.0f, 270.0f, 359.0f})
        for (float y : {0.0f, 180.0f}) turns.push_back(Transform::eulerToQuat({0.0f, y, z}));
    turns.push_back(Transform::eulerToQuat({10.0f, 20.0f, 30.0f}));
    const std::vector<glm::vec3> places = {{0, 0, 0},          {-0.0f, -0.0f, -0.0f}, {1, -2, 0},
                                           {-3.5f, 0.25f, -1}, {-kDenormal, kDenormal, -0.0f}, {3e38f, -3e38f, 0},
                                           {inf, 0, 0},        {0, nan, 0},          {-1e-30f, 1e-30f, 5}};
    const std::vector<glm::vec3> scales = {{1, 1, 1},       {-1, 1, 1},        {1, -1, 1},          {0, -0.0f, 1},
                                           {-0.0f, 0, -0.0f}, {2.5f, 0.5f, 1}, {1e-30f, -1e-30f, 1}, {3e38f, 3e38f, 1},
                                           {kDenormal, 1, 1}, {inf, 1, 1},     {1, nan, 1},         {-2, -3, -4}};
    auto expectSame = [](const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
        const glm::mat4 quick = Transform::composeLocalQuick(p, q, s), general = Transform::composeLocal(p, q, s);
        ASSERT_TRUE(sameBits(quick, general)) << "p (" << p.x << ", " << p.y << ", " << p.z << ") q (" << q.w << ", "
                                              << q.x << ", " << q.y << ", " << q.z << ") s (" << s.x << ", " << s.y
                                              << ", " << s.z << ")\n quick   " << show(quick) << "\n general "
                                              << show(general);
    };
    for (const glm::quat& q : turns)
        for (const glm::vec3& p : places)
            for (const glm::vec3& s : scales) expectSame(p, q, s);
    std::mt19937 rng(2024);
    auto pick = [&] { return awkward[rng() % std::size(awkward)]; };
    for (int i = 0; i < 20000; ++i) {
        const glm::quat q = rng() % 2 ? glm::quat(pick(), pick(), pick(), pick())
                                      : glm::normalize(glm::quat(pick(), pick(), pick(), pick()));
        expectSame({pick(), pick(), pick()}, q, {pick(), pick(), pick()});
    }
}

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
        // A root's world placement is its local one; a child's is kept apart: through every change
        // of parent the two must stay what they would be worked out afresh.
        {"child left as a root", [](Transform&, Transform& t) { t.gameObject().setParent(nullptr); }},
        {"root moves", [](Transform&, Transform& t) { t.setLocalPosition({-6.0f, 2.0f, 0.0f}); }},
        {"parent moves with no child", [](Transform& up, Transform&) { up.setLocalPosition({8.0f, -2.0f, 0.0f}); }},
        {"root turns", [](Transform&, Transform& t) { t.setLocalEulerAngles({0.0f, 0.0f, 75.0f}); }},
        {"root given back", [](Transform& up, Transform& t) { t.gameObject().setParent(&up.gameObject()); }},
        {"parent turns again", [](Transform& up, Transform&) { up.setLocalEulerAngles({0.0f, 0.0f, -40.0f}); }},
        {"child left keeping its place", [](Transform&, Transform& t) { t.gameObject().setParent(nullptr, true); }},
        {"root given back keeping its place",
         [](Transform& up, Transform& t) { t.gameObject().setParent(&up.gameObject(), true); }},
        {"child left, then its parent turns", [](Transform& up, Transform& t) {
             t.gameObject().setParent(nullptr);
             up.setLocalEulerAngles({0.0f, 180.0f, 10.0f});
         }},
        {"given back to the parent's old turn", [](Transform& up, Transform& t) {
             up.setLocalEulerAngles({0.0f, 0.0f, -40.0f});
             t.gameObject().setParent(&up.gameObject());
         }},
    };
    for (const Step& s : steps) {
        s.apply(p, c);
        expectFresh(p, std::string(s.what) + " (parent)");
        expectFresh(c, s.what);
    }
}

// An object that moved while it had no children is given one, as a new object and by a change of
// parent: the child follows its later moves.
TEST_F(TransformTest, AnObjectThatMovedAloneCarriesChildrenGivenLater) {
    GameObject& lone = scene().createObject("lone");
    GameObject& other = scene().createObject("other");
    scene().bringToLife(lone);
    scene().bringToLife(other);
    lone.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
    lone.transform().localToWorld();
    GameObject& made = scene().createObject("made", &lone);
    other.transform().setLocalPosition({-1.0f, 0.5f, 0.0f});
    other.transform().localToWorld();
    GameObject& moved = scene().createObject("moved");
    moved.setParent(&other);
    for (GameObject* o : {&made, &moved}) {
        GameObject& up = *o->parent();
        o->transform().setLocalPosition({0.5f, 0.25f, 0.0f});
        expectFresh(o->transform(), o->name + " placed");
        up.transform().setLocalPosition({-3.0f, 4.0f, 0.0f});
        expectFresh(o->transform(), o->name + " after its parent moved");
        up.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        expectFresh(o->transform(), o->name + " after its parent turned");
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
