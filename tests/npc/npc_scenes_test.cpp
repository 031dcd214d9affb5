// The game scenes hold the factions: every faction's soldiers in the open world with the live
// counts, a few in the laboratories, and the friendly marker over the player's own faction.
#include <map>

#include "npc/npc_regulator.hpp"
#include "npc/npc_world.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::test {
namespace {

class NpcScenesTest : public NpcTest {};

TEST_F(NpcScenesTest, OpenWorldHoldsEveryFactionAndMarksThePlayersOwn) {
    PlayerDispatch::faction = 2;  // Bandit
    engine->loadSceneNow("world");
    frames(1);
    std::map<std::string, int> soldiers, friendly;
    for (const SoldierKind& k : kSoldierKinds)
        for (GameObject* o : scene().findAllWithTag(sideInfo(k.side).tag)) {
            ASSERT_NE(o->getComponent<Soldier>(), nullptr) << o->path();
            ++soldiers[k.className];
            if (o->getComponent<Soldier>()->friendly->activeSelf()) ++friendly[k.className];
        }
    EXPECT_EQ(soldiers.size(), 6u);
    for (auto& [cls, n] : soldiers) EXPECT_GE(n, 3) << cls;
    EXPECT_EQ(friendly.size(), 1u);
    EXPECT_EQ(friendly["EnemyBandits"], soldiers["EnemyBandits"]);
    GameObject* reg = scene().findWithTag("NPCRegulator");
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->getComponent<NPCRegulator>()->bandits, soldiers["EnemyBandits"]);
    EXPECT_GE(scene().findAllWithTag("Position").size(), 6u);
    EXPECT_TRUE(scene().findWithTag("attackpoint") && scene().findWithTag("attackpointsecond"));
    // The player's membership and the one faction label shown.
    GameObject* p = scene().findWithTag("Player");
    auto* j = p->getComponent<joinfactions>();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->banb);
    EXPECT_TRUE(j->ban->activeSelf());
    EXPECT_FALSE(j->neu->activeSelf());
}

TEST_F(NpcScenesTest, LaboratoriesHoldAFewSoldiers) {
    engine->loadSceneNow("labs");
    frames(1);
    int n = 0;
    for (const SoldierKind& k : kSoldierKinds)
        n += static_cast<int>(scene().findAllWithTag(sideInfo(k.side).tag).size());
    EXPECT_GE(n, 3);
    EXPECT_NE(scene().findWithTag("NPCRegulator"), nullptr);
}

}  // namespace
}  // namespace pustosh::test
