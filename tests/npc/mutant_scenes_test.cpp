// Mutants in the shipped scenes and beside a soldier: both game scenes carry them under
// "Mutants" with the tag soldiers aim at; a soldier's projectile hurts a zombie and its death
// is credited to the player standing near; a zombie of the open world bites the player who walks up.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "npc/markers.hpp"
#include "npc/mutant.hpp"
#include "platform/render/shape_sprite.hpp"
#include "player/player.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class MutantScenesTest : public EngineTest {};

size_t spritesBelow(const GameObject& o) {
    size_t n = o.getComponent<ShapeSprite>() ? 1 : 0;
    for (const GameObject* c : o.children()) n += spritesBelow(*c);
    return n;
}

TEST_F(MutantScenesTest, BothGameScenesCarryTaggedDrawnMutants) {
    struct Case {
        const char* scene;
        std::map<std::string, int> kinds;  // class -> count
    };
    const Case cases[] = {
        {"world", {{"Kaban", 3}, {"Mutant", 6}, {"krovosos", 2}}},
        {"labs", {{"Mutant", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine->loadSceneNow(c.scene);
        frames(1);
        std::map<std::string, int> found;
        for (GameObject* o : scene().findAllWithTag("Mutant")) {
            const auto* m = o->getComponent<MutantBody>();
            ASSERT_NE(m, nullptr) << o->path();
            ++found[m->kind().className];
            EXPECT_NE(o->getComponent<IsDead>(), nullptr);
            EXPECT_GE(spritesBelow(*o), 5u) << o->path() << " is drawn from its body parts";
            EXPECT_NE(m->player.get(), nullptr) << "found the player at creation";
            EXPECT_NE(m->kus.get(), nullptr);
        }
        EXPECT_EQ(found, c.kinds);
    }
}

TEST_F(MutantScenesTest, SoldierHitsZombieAndItsDeathCreditsThePlayerNear) {
    loadFixture("mutants/soldier_vs_zombie.json");
    auto* zombie = dynamic_cast<MutantBody*>(scene().find("Zombie/Body")->getComponent("Mutant"));
    ASSERT_NE(zombie, nullptr);
    const int start = zombie->health;
    for (int i = 0; i < 500 && zombie->health == start; ++i) frames(1);
    EXPECT_LT(zombie->health, start) << "the soldier's projectile hurt it";
    zombie->health = 0;  // finish it: the soldier's later shots are its own business
    seconds(2.0f);
    EXPECT_TRUE(scene().find("Zombie/Body")->getComponent<IsDead>()->dead);
    EXPECT_EQ(KillDispatch::zombies, 1);
    EXPECT_EQ(PlayerDispatch::exp, 1);
    EXPECT_EQ(KillDispatch::enemies, 0);
}

TEST_F(MutantScenesTest, OpenWorldZombieBitesThePlayerWhoWalksUp) {
    engine->loadSceneNow("world");
    frames(2);
    GameObject* zombie = scene().find("Mutants/Zombie0/Body");
    ASSERT_NE(zombie, nullptr);
    GameObject* playerObj = scene().findWithTag("Player");
    auto* pc = playerObj->getComponent<Player>();
    const float x = zombie->transform().position().x;
    playerObj->transform().setPosition({x + 3.0f, playerObj->transform().position().y, 0});
    const float before = pc->Healthfill;
    seconds(4.0f);
    EXPECT_LT(pc->Healthfill, before - 0.15f) << "bitten at least once";
    EXPECT_TRUE(zombie->getComponent<MutantBody>()->angry);
}

}  // namespace
}  // namespace pustosh::test
