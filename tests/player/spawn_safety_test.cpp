// A new player standing still at the spawn point of any faction (or none) is left alone for the
// first 30 seconds in both game scenes, whatever the draws of the soldiers' paths: no round, bite
// or hazard takes any health.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class SpawnSafety : public EngineTest {};

// Four draws of the soldiers' paths in the plain build; one under the sanitizers, where each
// half-minute of a whole scene costs many times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kSeeds[] = {1u};
#else
constexpr unsigned kSeeds[] = {1u, 2u, 3u, 4u};
#endif

TEST_F(SpawnSafety, APlayerStandingStillAtAnySpawnLosesNoHealthForThirtySeconds) {
    for (const char* name : {"world", "labs"})
        for (int faction = 0; faction <= 6; ++faction)
            for (unsigned seed : kSeeds) {
                SCOPED_TRACE(std::string(name) + " faction " + std::to_string(faction) + " seed " + std::to_string(seed));
                engine.reset();
                reflect::Registry::instance().resetStatics();
                engine = std::make_unique<Engine>(EngineConfig{defaultDataDir(), seed, true});
                engine->data().loadManifest();
                PlayerDispatch::faction = faction;
                engine->loadSceneNow(name);
                GameObject* player = scene().findWithTag("Player");
                ASSERT_NE(player, nullptr);
                const Player* pc = player->getComponent<Player>();
                float worst = 1.0f;
                int lostAt = -1;
                float lostX = 0.0f;
                for (int i = 0; i < 1500; ++i) {  // 30 seconds
                    frames(1);
                    if (pc->Healthfill < worst && lostAt < 0) {
                        lostAt = i;
                        lostX = player->transform().position().x;
                    }
                    worst = std::min(worst, pc->Healthfill);
                }
                EXPECT_EQ(worst, 1.0f) << "first hurt after " << lostAt * 0.02f << " s at x " << lostX;
            }
}

}  // namespace
}  // namespace pustosh::test
