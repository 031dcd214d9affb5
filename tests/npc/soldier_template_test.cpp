// The shipped soldier templates in a small fight: they face each other, their projectiles hit,
// one dies through its death animation, drops, lowers its live count, credits the player and is
// removed five seconds later with its gun.
#include "npc/npc_regulator.hpp"
#include "npc/npc_world.hpp"
#include "platform/anim/animator.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::test {
namespace {

class SoldierTemplateTest : public NpcTest {};

TEST_F(SoldierTemplateTest, EveryFactionTemplateCarriesWhatTheSoldierNeeds) {
    const char* keys[] = {"cs", "bandit", "freedom", "duty", "military", "merc"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        load({{"objects", {{{"template", std::string("npc/soldier_") + key}, {"name", "S"}}}}});
        GameObject* s = scene().find("S");
        ASSERT_NE(s, nullptr);
        auto* soldier = s->getComponent<Soldier>();
        ASSERT_NE(soldier, nullptr);
        EXPECT_EQ(sideInfo(soldier->kind().side).tag, s->tag());
        EXPECT_NE(soldier->gun(), nullptr);
        EXPECT_NE(s->getComponent<IsDead>(), nullptr);
        for (const auto& t : soldier->gundrops) EXPECT_TRUE(t != nullptr);
        EXPECT_TRUE(soldier->scope && soldier->scopeosn && soldier->friendly && soldier->fonarik);
        GameObject* check = s->findChild("Check");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->tag(), std::string(sideInfo(soldier->kind().side).checkTag));
        frames(1);
    }
}

TEST_F(SoldierTemplateTest, TwoFactionsFightUntilOneDiesAndIsRemoved) {
    loadFixture("npc/skirmish.json");
    GameObject* bandit = scene().find("Bandit");
    GameObject* duty = scene().find("Duty");
    ASSERT_TRUE(bandit && duty);
    auto* regulator = scene().find("Regulator")->getComponent<NPCRegulator>();
    // They face each other: the Bandit (left) turned toward +x, the Duty soldier toward -x.
    frames(3);
    EXPECT_NEAR(std::abs(bandit->transform().eulerAngles().y - 180.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(duty->transform().eulerAngles().y, 0.0f, 1e-3f);

    Soldier* dead = nullptr;
    for (int i = 0; i < 1500 && !dead; ++i) {
        frames(1);
        for (GameObject* o : {bandit, duty})
            if (o->getComponent<Soldier>()->health <= 0) dead = o->getComponent<Soldier>();
    }
    ASSERT_NE(dead, nullptr) << "nobody died in 30 s";
    EXPECT_TRUE(dead->gameObject().getComponent<IsDead>()->dead);
    EXPECT_FALSE(dead->collider->enabled());
    // The death animation ends in Mertv: the gun goes, the live count falls, the player is credited.
    seconds(1.2f);
    EXPECT_EQ(dead->enemygun.get(), nullptr);
    const int count = dead->kind().side == Side::Bandit ? regulator->bandits : regulator->duty;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(KillDispatch::enemies, 1);
    EXPECT_EQ(PlayerDispatch::exp, 1);
    const std::string name = dead->gameObject().name;
    seconds(5.0f);
    EXPECT_EQ(scene().find(name), nullptr);
}

}  // namespace
}  // namespace pustosh::test
