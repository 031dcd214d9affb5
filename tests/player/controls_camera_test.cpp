// The camera: the easing step of CameraFollow (snapping once speed x frame length reaches 1),
// and the shipped rig in which the camera follows the player sideways and eases to its height.
#include <gtest/gtest.h>

#include "player/camera_follow.hpp"
#include "player/follow_x.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

TEST(CameraFollowEase, FractionOfTheWayIsSpeedTimesFrameKeptWithinZeroAndOne) {
    struct Case {
        const char* what;
        int speed;
        float dt;
        float fraction;
    };
    const Case cases[] = {
        {"speed x frame exactly 1 snaps", 50, 0.02f, 1.0f},
        {"beyond 1 snaps, no overshoot", 120, 0.02f, 1.0f},
        {"a long frame snaps", 4, 0.5f, 1.0f},
        {"a tenth of the way", 5, 0.02f, 0.1f},
        {"speed 0 stays", 0, 0.02f, 0.0f},
        {"negative speed stays", -5, 0.02f, 0.0f},
        {"paused frame stays", 5, 0.0f, 0.0f},
    };
    const glm::vec3 from{3.0f, -2.0f, 7.0f};
    const glm::vec3 to{-10.0f, 8.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 got = CameraFollow::ease(from, to, c.speed, c.dt);
        const glm::vec3 want = from + (to - from) * c.fraction;
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
}

class CameraRigTest : public EngineTest {
  protected:
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    CameraFollow* follow = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("controls/camera.json");
        player = scene().find("Player");
        camera = scene().find("CameraRig/Camera");
        ASSERT_TRUE(player && camera);
        follow = camera->getComponent<CameraFollow>();
        ASSERT_TRUE(follow);
    }
};

TEST_F(CameraRigTest, SnapsWhenFastAndTheTargetXIsAlwaysMinusTen) {
    follow->speed = 50;
    frames(1);
    EXPECT_EQ(follow->playerVector, glm::vec3(-10.0f, 4.0f, 0.0f));
    EXPECT_EQ(camera->transform().localPosition(), glm::vec3(-10.0f, 4.0f, 0.0f));
    // In the rig that is the player's own x on screen.
    EXPECT_NEAR(camera->transform().position().x, 37.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().y, 4.0f, 1e-4f);

    // Without the rig the same rule parks the camera at x = -10 whatever the player does.
    camera->setParent(nullptr, true);
    player->transform().setPosition({90.0f, -3.0f, 0.0f});
    frames(1);
    EXPECT_EQ(camera->transform().position(), glm::vec3(-10.0f, -3.0f, 0.0f));
}

TEST_F(CameraRigTest, FollowsSidewaysAtOnceAndEasesToTheHeight) {
    follow->speed = 4;
    frames(1);
    const float y0 = camera->transform().position().y;
    player->transform().setPosition({80.0f, -2.0f, 0.0f});
    frames(1);
    EXPECT_NEAR(camera->transform().position().x, 80.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().y, y0 + (-2.0f - y0) * 0.08f, 1e-4f);
    seconds(3.0f);
    EXPECT_NEAR(camera->transform().position().x, 80.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().y, -2.0f, 1e-3f);
    EXPECT_EQ(camera->transform().localPosition().x, -10.0f);
}

}  // namespace
}  // namespace pustosh::test
