// Aiming: the pose rule of the gun holder and the hands (the 0.3 threshold, atan2 in degrees,
// mirroring past straight up), the shipped hands and gun turning in a scene whichever way the
// player faces (drawn along the aim, top side up, bullets leaving toward the aim), and the aim
// marker moving at full speed and stopping at once.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/widgets.hpp"
#include "player/aiming.hpp"
#include "player/scope.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TEST(AimPose, ThresholdAngleAndMirror) {
    struct Case {
        const char* what;
        float h, v;
        bool turns;
        float angle;
        bool mirrored;
    };
    const Case cases[] = {
        {"0.3 on both axes is not beyond the threshold", 0.3f, 0.3f, false, 0, false},
        {"-0.3 on both axes neither", -0.3f, -0.3f, false, 0, false},
        {"released", 0.0f, 0.0f, false, 0, false},
        {"just past 0.3 sideways", 0.31f, 0.0f, true, 0.0f, false},
        {"one axis past the threshold is enough", 0.1f, -0.31f, true, -72.1213f, false},
        {"straight up: 90, not mirrored", 0.0f, 1.0f, true, 90.0f, false},
        {"slightly past up toward the left: mirrored", -0.01f, 1.0f, true, 90.5729f, true},
        {"slightly short of up: not mirrored", 0.01f, 1.0f, true, 89.4271f, false},
        {"straight down: -90, not mirrored", 0.0f, -1.0f, true, -90.0f, false},
        {"slightly past down toward the left: mirrored", -0.01f, -1.0f, true, -90.5729f, true},
        {"left", -1.0f, 0.0f, true, 180.0f, true},
        {"down-left", -0.5f, -0.5f, true, -135.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AimPose> p = aimPose(c.h, c.v);
        ASSERT_EQ(p.has_value(), c.turns);
        if (!p) continue;
        EXPECT_NEAR(p->angle, c.angle, 1e-3f);
        EXPECT_EQ(p->mirrored, c.mirrored);
    }
    // Exactly straight up is exactly 90, so the "above 90" test cannot mirror it by round-off.
    EXPECT_EQ(aimPose(0.0f, 1.0f)->angle, 90.0f);
    EXPECT_EQ(aimPose(0.0f, 0.31f)->angle, 90.0f);
}

class AimingScene : public EngineTest {
  protected:
    Joystick* stick = nullptr;
    GameObject* player = nullptr;
    GameObject* arms = nullptr;
    GameObject* holder = nullptr;
    GameObject* gun = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("controls/aim.json");
        stick = scene().find("AimJoystick")->getComponent<Joystick>();
        player = scene().find("Player");
        arms = scene().find("Player/Hands/Arms");
        holder = scene().find("Player/Hands/GunHolder");
        gun = scene().find("Player/Hands/GunHolder/GunRig/ak");
        ASSERT_TRUE(stick && player && arms && holder && gun);
        frames(1);
    }
    void push(float h, float v) {
        stick->setAxes(h, v);
        frames(1);
    }
    // On screen: where the object's local +y (along the aim) and local -x (its top side) point.
    static glm::vec2 screenDir(const GameObject& o, glm::vec3 local) {
        return glm::normalize(glm::vec2(o.transform().localToWorld() * glm::vec4(local, 0.0f)));
    }
};

TEST_F(AimingScene, HandsAndGunTurnTowardThePushAndMirrorOnTheLeft) {
    struct Step {
        const char* what;
        float h, v;
        float angle;  // the pose expected afterwards
        bool mirrored;
    };
    const Step steps[] = {
        {"right", 1.0f, 0.0f, 0.0f, false},
        {"0.3 on both axes keeps the previous pose", 0.3f, 0.3f, 0.0f, false},
        {"straight up", 0.0f, 1.0f, 90.0f, false},
        {"slightly past up to the left", -0.05f, 1.0f, 92.8624f, true},
        {"left and a little up", -1.0f, 0.2f, 168.6901f, true},
        {"released keeps the pose", 0.0f, 0.0f, 168.6901f, true},
        {"-0.3 on both axes keeps it too", -0.3f, -0.3f, 168.6901f, true},
        {"down-right", 0.6f, -0.6f, -45.0f, false},
    };
    for (float facing : {0.0f, 180.0f}) {
        player->transform().setLocalEulerAngles({0.0f, facing, 0.0f});
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.what) + (facing == 0.0f ? ", facing right" : ", facing left"));
            push(s.h, s.v);
            EXPECT_LT(angleGap(holder->transform().eulerAngles().z, s.angle - 90.0f), 1e-3f);
            EXPECT_LT(angleGap(arms->transform().eulerAngles().z, s.angle - 90.0f), 1e-3f);
            const float m = s.mirrored ? -1.0f : 1.0f;
            EXPECT_EQ(holder->transform().localScale(), glm::vec3(m, 1.0f, 1.0f));
            EXPECT_EQ(arms->transform().localScale(), glm::vec3(0.9f * m, 0.9f, 1.0f));
            // Drawn: the gun and the arms lie along the aim, their top side up on both sides.
            const float rad = s.angle * 3.14159265f / 180.0f;
            // The gun in the holder: bullets leave along its up direction, and it is drawn along the aim.
            const glm::vec3 up = gun->transform().up();
            EXPECT_NEAR(up.x, std::cos(rad), 1e-4f);
            EXPECT_NEAR(up.y, std::sin(rad), 1e-4f);
            for (const GameObject* o : {holder, arms, gun}) {
                const glm::vec2 along = screenDir(*o, {0, 1, 0});
                EXPECT_NEAR(along.x, std::cos(rad), 1e-4f);
                EXPECT_NEAR(along.y, std::sin(rad), 1e-4f);
                if (std::fabs(std::cos(rad)) > 0.5f) {
                    EXPECT_GT(screenDir(*o, {-1, 0, 0}).y, 0.0f);
                }
            }
        }
    }
}

TEST_F(AimingScene, ScopeMovesAtFullSpeedWhateverThePushAndStopsAtOnce) {
    GameObject* marker = scene().find("Scope");
    Scope* scope = marker->getComponent<Scope>();
    ASSERT_TRUE(scope);
    ASSERT_TRUE(scope->rb);
    const glm::vec3 start = marker->transform().position();

    push(0.2f, 0.0f);  // a light push moves at full speed
    EXPECT_EQ(scope->moveInput, glm::vec2(0.2f, 0.0f));
    EXPECT_NEAR(scope->moveVelocity.x, scope->speed, 1e-4f);
    EXPECT_EQ(scope->moveVelocity.y, 0.0f);
    seconds(1.0f);
    const glm::vec3 moved = marker->transform().position();
    EXPECT_NEAR(moved.x - start.x, scope->speed * 1.0f, scope->speed * 0.05f);
    EXPECT_NEAR(moved.y, start.y, 1e-3f);

    push(0.0f, 0.0f);
    EXPECT_EQ(scope->moveVelocity, glm::vec2(0.0f));
    const glm::vec3 stopped = marker->transform().position();
    seconds(0.5f);
    EXPECT_NEAR(marker->transform().position().x, stopped.x, 1e-3f);
    EXPECT_NEAR(marker->transform().position().y, stopped.y, 1e-3f);
}

TEST(ScopeVelocity, FullSpeedAboveTheStillLengthElseZero) {
    struct Case {
        const char* what;
        glm::vec2 input;
        glm::vec2 velocity;
    };
    const Case cases[] = {
        {"full push", {1.0f, 0.0f}, {12.0f, 0.0f}},
        {"light diagonal push", {0.03f, 0.04f}, {7.2f, 9.6f}},
        {"exactly the still length", {0.00001f, 0.0f}, {0.0f, 0.0f}},
        {"twice the still length", {0.00002f, 0.0f}, {12.0f, 0.0f}},
        {"released", {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 v = Scope::velocityFor(c.input, 12.0f);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f);
    }
}

}  // namespace
}  // namespace pustosh::test
