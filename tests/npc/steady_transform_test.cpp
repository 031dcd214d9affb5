// The skipped transform writes: a write is left out only when doing it would change nothing, so
// a transform written through SteadyRotation / SteadyPosition always ends bit for bit where a plain
// write would have put it — also after its parent turned or moved, or someone else moved it in
// between. And the walking points under a soldier keep their world rotation as it turns.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "npc/hold_world_rotation.hpp"
#include "npc/steady_transform.hpp"
#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class SteadyTransformTest : public EngineTest {
  protected:
    // A parent with a child, twice: one child written plainly, the other through the helpers.
    struct Rig {
        GameObject* parent;
        GameObject* child;
    };
    Rig rig(const std::string& name) {
        GameObject& p = scene().createObject(name);
        GameObject& c = scene().createObject("Child", &p);
        p.transform().setPosition({3.0f, 1.0f, 0.0f});
        c.transform().setLocalPosition({-0.3f, 0.3f, 0.0f});
        scene().bringToLife(p);
        return {&p, &c};
    }
};

TEST_F(SteadyTransformTest, EndsExactlyWhereAPlainWriteWould) {
    const glm::quat right = Transform::eulerToQuat({0, 180, 0});
    const glm::quat aim = Transform::eulerToQuat({0, 0, 37.5f});
    struct Step {
        const char* what;
        std::function<void(Transform& parent, Transform& child)> between;  // done to both rigs
    };
    const Step steps[] = {
        {"nothing in between", [](Transform&, Transform&) {}},
        {"the parent turns", [&](Transform& p, Transform&) { p.setRotation(right); }},
        {"the parent turns back", [](Transform& p, Transform&) { p.setRotation(glm::quat(1, 0, 0, 0)); }},
        {"the parent moves",
         [](Transform& p, Transform&) {
             p.setPosition({5.0f, 2.0f, 0.0f});
         }},
        {"the parent is mirrored",
         [](Transform& p, Transform&) {
             p.setLocalScale({-1.0f, 1.0f, 1.0f});
         }},
        {"someone else turns and moves the child",
         [](Transform&, Transform& c) {
             c.setEulerAngles({0, 0, 90});
             c.setPosition({0.0f, 0.0f, 0.0f});
         }},
        {"nothing again", [](Transform&, Transform&) {}},
    };
    Rig plain = rig("Plain");
    Rig steady = rig("Steady");
    SteadyRotation rotation;
    SteadyPosition position;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.between(plain.parent->transform(), plain.child->transform());
        s.between(steady.parent->transform(), steady.child->transform());
        for (int twice = 0; twice < 2; ++twice) {
            plain.child->transform().setRotation(aim);
            plain.child->transform().setPosition({4.0f, 1.5f, 0.0f});
            rotation.set(steady.child->transform(), aim);
            position.set(steady.child->transform(), {4.0f, 1.5f, 0.0f});
            const Transform& a = plain.child->transform();
            const Transform& b = steady.child->transform();
            EXPECT_TRUE(sameBits(a.localRotation(), b.localRotation()));
            EXPECT_TRUE(sameBits(a.localPosition(), b.localPosition()));
            EXPECT_TRUE(sameBits(a.localToWorld(), b.localToWorld()));
        }
    }
}

TEST_F(SteadyTransformTest, ScaleIsWrittenOnlyWhenItDiffers) {
    Rig r = rig("R");
    Transform& t = r.child->transform();
    for (const glm::vec3 s :
         {glm::vec3(1, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(-0.0f, 1, 1)}) {
        setLocalScaleIfChanged(t, s);
        EXPECT_TRUE(sameBits(t.localScale(), s)) << "-0 is not taken for 0";
    }
}

TEST_F(SteadyTransformTest, WalkingPointsKeepTheirWorldRotationAsTheSoldierTurns) {
    GameObject& soldier = scene().createObject("Soldier");
    GameObject& sides = scene().createObject("Sides", &soldier);
    GameObject& levo = scene().createObject("Levo", &sides);
    levo.transform().setLocalPosition({-8.0f, 0.3f, 0.0f});
    sides.addComponent<HoldWorldRotation>();
    scene().bringToLife(soldier);
    for (float turn : {0.0f, 180.0f, 180.0f, 0.0f, 180.0f}) {
        SCOPED_TRACE(turn);
        soldier.transform().setEulerAngles({0, turn, 0});
        frames(1);
        EXPECT_NEAR(levo.transform().position().x, -8.0f, 1e-5f) << "left stays left";
        frames(1);
        EXPECT_NEAR(levo.transform().position().x, -8.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace pustosh::test
