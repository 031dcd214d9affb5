#pragma once
// tests/fixtures/bases/two_bases.json brought to life for one faction: the player rig at x 0, a
// Dorod Ere base at 300, a Bandit base at 600 (both at 0.25 capture per frame), the soldier caps
// all 10.
#include "factions/bases.hpp"
#include "npc/npc_regulator.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {

class TwoBasesTest : public EngineTest {
  protected:
    GameObject* playerObj = nullptr;
    Player* player = nullptr;
    Bases* cs = nullptr;
    Bases* bandit = nullptr;
    NPCRegulator* reg = nullptr;

    void make(int faction) {
        PlayerDispatch::faction = faction;
        loadFixture("bases/two_bases.json");
        frames(1);
        playerObj = scene().find("PlayerRig/Player");
        player = playerObj->getComponent<Player>();
        cs = scene().find("BaseCS")->getComponent<Bases>();
        bandit = scene().find("BaseBandit")->getComponent<Bases>();
        reg = scene().find("Regulator")->getComponent<NPCRegulator>();
    }
    float x() const { return playerObj->transform().position().x; }
    // Puts the player at an x on the floor and lets the physics see it.
    void moveTo(float px) {
        playerObj->transform().setPosition({px, 1.05f, 0.0f});
        frames(1);
    }
};

}  // namespace pustosh::test
