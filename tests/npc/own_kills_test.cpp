// OwnKills counts the credit of the kills the player made. A death near the player gives the
// stored credit (experience and the kill counters) whoever caused it; OwnKills counts it only
// when the last hit that struck the body came from the player's gun.
#include <gtest/gtest.h>

#include <string>

#include "npc/own_kills.hpp"
#include "npc/markers.hpp"
#include "progression/kill_dispatch.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/projectile.hpp"

namespace pustosh::test {
namespace {

constexpr float kGround = 1.05f;

class OwnKillsTest : public EngineTest {};

TEST_F(OwnKillsTest, OwnKillsCountOnlyKillsThePlayerMadeTheStoredCreditCountsAllNearThePlayer) {
    struct Case {
        const char* victim;   // template
        const char* body;     // the object hit, under the template's root
        const char* shooter;  // "Player" or a soldier template
        int storedExp, storedEnemies, ownExp, ownEnemies;
    };
    const Case cases[] = {
        {"npc/soldier_bandit", "V", "Player", 1, 1, 1, 1},
        {"npc/soldier_bandit", "V", "npc/soldier_duty", 1, 1, 0, 0},
        {"npc/soldier_merc", "V", "Player", 2, 1, 2, 1},
        {"mutants/zombie", "V/Body", "Player", 1, 0, 1, 0},
        {"mutants/zombie", "V/Body", "npc/soldier_cs", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.victim) + " shot by " + c.shooter);
        reflect::Registry::instance().resetStatics();
        nlohmann::json objects = {
            {{"name", "Player"},
             {"tag", "Player"},
             {"position", {-20.0f, kGround}},
             {"components", {{{"type", "Player"}}, {{"type", "Fractions"}}, {{"type", "joinfactions"}}}}},
            {{"template", c.victim}, {"name", "V"}, {"position", {0.0f, kGround}}}};
        const bool byPlayer = std::string(c.shooter) == "Player";
        if (!byPlayer) objects.push_back({{"template", c.shooter}, {"name", "S"}, {"position", {-40.0f, kGround}}});
        load({{"objects", objects}});
        frames(1);
        GameObject* shooter = byPlayer ? scene().find("Player") : scene().find("S");
        ASSERT_NE(shooter, nullptr);
        // One heavy round from just left of the body, marked as fired by the shooter.
        GameObject* round = scene().instantiate(*engine->data().templ("weapons/bullet762bb"),
                                                {-1.5f, kGround + 0.3f, 0.0f},
                                                Transform::eulerToQuat({0.0f, 0.0f, -90.0f}));
        ASSERT_NE(round, nullptr);
        round->getComponent<Projectile>()->shooter = Ref<GameObject>(shooter);
        const IsDead* dead = scene().find(c.body)->getComponent<IsDead>();
        for (int i = 0; i < 600 && PlayerDispatch::exp == 0; ++i) frames(1);
        EXPECT_TRUE(dead->dead);
        EXPECT_EQ(PlayerDispatch::exp, c.storedExp);
        EXPECT_EQ(KillDispatch::enemies, c.storedEnemies);
        EXPECT_EQ(OwnKills::exp, c.ownExp);
        EXPECT_EQ(OwnKills::enemies, c.ownEnemies);
    }
}

}  // namespace
}  // namespace pustosh::test
