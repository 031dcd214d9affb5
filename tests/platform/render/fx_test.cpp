// The scene's effects: bursts take their look from the fx templates and are counted, particles
// land on the floor they were given and stand still while time does, an unknown effect shows
// nothing and stops nothing, names last the frame they were given in, and a sound's loudness
// and side follow the distance from the listener.
#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/render/fx.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class FxTest : public EngineTest {};

TEST_F(FxTest, BurstsFollowTheirTemplateLandOnTheFloorAndWaitWhileTimeStands) {
    load({{"objects", nlohmann::json::array()}});
    Fx& fx = Fx::of(scene());
    fx.burst(scene(), "shell_case", {0.0f, 1.0f}, {0.0f, 1.0f}, 0.5f);
    fx.burst(scene(), "blood", {0.0f, 1.0f}, {1.0f, 0.0f});
    fx.burst(scene(), "no_such_effect", {0.0f, 1.0f}, {1.0f, 0.0f});
    EXPECT_EQ(fx.bursts(), 3);
    EXPECT_EQ(fx.bursts("shell_case"), 1);
    EXPECT_EQ(fx.bursts("no_such_effect"), 1);
    ASSERT_EQ(fx.groups().size(), 2u) << "an unknown effect shows nothing";
    EXPECT_EQ(fx.groups()[0].particles.size(), 1u);
    EXPECT_EQ(fx.groups()[1].particles.size(), 12u);

    fx.advance(scene());  // the clock starts
    for (int i = 0; i < 40; ++i) {
        frames(1);
        fx.advance(scene());
    }
    ASSERT_FALSE(fx.groups().empty());
    const ParticleEffect::Particle& c = fx.groups()[0].particles.at(0);
    EXPECT_FLOAT_EQ(c.position.y, 0.5f) << "the case lies on its floor";
    EXPECT_EQ(c.velocity.y, 0.0f);
    // Time stopped: nothing moves.
    engine->timeScale = 0.0f;
    const glm::vec2 at = c.position;
    const float age = c.age;
    frames(5);
    fx.advance(scene());
    EXPECT_EQ(fx.groups()[0].particles.at(0).position, at);
    EXPECT_EQ(fx.groups()[0].particles.at(0).age, age);
    engine->timeScale = 1.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        fx.advance(scene());
    }
    EXPECT_EQ(fx.particleCount(), 0) << "every particle's life ends";
}

TEST_F(FxTest, NamesLastTheFrameTheyWereGivenIn) {
    load({{"objects", nlohmann::json::array()}});
    Fx& fx = Fx::of(scene());
    frames(1);
    fx.label(scene(), "АК", {1.0f, 2.0f});
    EXPECT_TRUE(fx.labels(scene()).empty()) << "shown once its frame has run";
    frames(1);
    ASSERT_EQ(fx.labels(scene()).size(), 1u);
    EXPECT_EQ(fx.labels(scene())[0].text, "АК");
    frames(1);
    EXPECT_TRUE(fx.labels(scene()).empty()) << "not repeated: gone";
}

TEST(AudioHeard, LoudnessAndSideFollowTheDistanceFromTheListener) {
    struct Case {
        glm::vec2 where;
        float gain;
        float pan;  // sign only
    };
    const Case cases[] = {
        {{0, 0}, 1.0f, 0.0f},  {{5, 0}, 1.0f, 1.0f},  {{-5, 0}, 1.0f, -1.0f},
        {{Audio::kNear, 0}, 1.0f, 1.0f}, {{(Audio::kNear + Audio::kFar) / 2, 0}, 0.25f, 1.0f},
        {{Audio::kFar, 0}, 0.0f, 1.0f},  {{-200, 0}, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where.x);
        const Audio::Heard h = Audio::heard(c.where + glm::vec2{3, 2}, {3, 2});
        EXPECT_NEAR(h.gain, c.gain, 1e-4f);
        EXPECT_EQ(h.pan > 0.0f, c.pan > 0.0f);
        EXPECT_EQ(h.pan < 0.0f, c.pan < 0.0f);
        EXPECT_LE(std::abs(h.pan), 1.0f);
    }
}

}  // namespace
}  // namespace pustosh::test
