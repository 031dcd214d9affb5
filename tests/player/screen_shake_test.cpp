// The screen shake: a hit on the player or a heavy gun's shot jolts the drawing of the view and
// fades out; the slow drains and light guns do not; the player's option switches it off; and it
// never touches the game's state (same hash with and without it).
#include <cmath>

#include <gtest/gtest.h>

#include "platform/app/state_hash.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/player_options.hpp"
#include "platform/services/settings_store.hpp"
#include "player/player.hpp"
#include "player/screen_shake.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class ShakeInScene : public EngineTest {
  protected:
    Player* player = nullptr;
    Camera* cam = nullptr;
    ScreenShake* shake = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::instance().useMemory();
        engine->loadSceneNow("world");
        frames(2);
        player = scene().findWithTag("Player")->getComponent<Player>();
        cam = Camera::main(scene());
        ASSERT_TRUE(player && cam);
        shake = cam->gameObject().getComponent<ScreenShake>();
        ASSERT_NE(shake, nullptr);
    }
    void TearDown() override {
        SettingsStore::instance().useMemory();
        EngineTest::TearDown();
    }
    // The largest jolt drawn over the next `n` frames.
    float largestOffset(int n) {
        float most = 0.0f;
        for (int i = 0; i < n; ++i) {
            frames(1);
            most = std::max(most, glm::length(cam->shakeOffset));
        }
        return most;
    }
    void setShake(bool on) {
        PlayerOptions o = readOptions(SettingsStore::instance());
        o.screenShake = on;
        writeOptions(SettingsStore::instance(), o);
    }
};

TEST_F(ShakeInScene, AHitShakesTheDrawingOnlyAndFadesOut) {
    EXPECT_EQ(shake->strength(), 0.0f);
    const glm::vec3 before = cam->transform().position();
    player->Healthfill -= 0.15f;
    frames(1);
    EXPECT_GT(shake->strength(), 0.3f);
    EXPECT_GT(largestOffset(6), 0.02f);
    // The camera object is where it would be anyway: the jolt is in the picture only.
    EXPECT_NEAR(cam->transform().position().x, before.x, 0.05f);
    seconds(shake->duration * 3.0f);
    EXPECT_EQ(shake->strength(), 0.0f);
    EXPECT_EQ(cam->shakeOffset, glm::vec2(0.0f));
}

TEST_F(ShakeInScene, SlowDrainsAndLightGunsDoNotShakeHeavyGunsDoLighter) {
    for (int i = 0; i < 30; ++i) {
        player->Healthfill -= 0.002f;  // far more than radiation or hunger take in a frame
        frames(1);
    }
    EXPECT_EQ(shake->strength(), 0.0f);
    EXPECT_EQ(ScreenShake::gunStrength("PM"), 0.0f);
    EXPECT_EQ(ScreenShake::gunStrength("AK"), 0.0f);
    EXPECT_EQ(ScreenShake::gunStrength(nullptr), 0.0f);
    for (const char* heavy : {"PKM", "SVD", "GaussRifle", "TOZ"}) {
        SCOPED_TRACE(heavy);
        EXPECT_GT(ScreenShake::gunStrength(heavy), 0.0f);
        EXPECT_LT(ScreenShake::gunStrength(heavy), ScreenShake::kHit);
    }
    ScreenShake::request(scene(), ScreenShake::gunStrength("PKM"));
    EXPECT_NEAR(shake->strength(), ScreenShake::kHeavyGun, 1e-6f);
}

TEST_F(ShakeInScene, TheOptionSwitchesItOff) {
    setShake(false);
    player->Healthfill -= 0.2f;
    ScreenShake::request(scene(), 1.0f);
    EXPECT_EQ(largestOffset(10), 0.0f);
    setShake(true);
    ScreenShake::request(scene(), 1.0f);
    EXPECT_GT(largestOffset(3), 0.0f);
}

TEST_F(ShakeInScene, TheGamesStateIsTheSameWithAndWithoutIt) {
    auto run = [this](bool on) {
        TearDown();
        SetUp();
        setShake(on);
        for (int i = 0; i < 40; ++i) {
            if (i % 10 == 0) {
                player->Healthfill -= 0.05f;
                ScreenShake::request(scene(), 0.5f);
            }
            frames(1);
        }
        return stateHash(scene());
    };
    EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace pustosh::test
