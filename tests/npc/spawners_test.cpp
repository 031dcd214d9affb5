// Spawners: a base's soldier spawner (its ring and the one-frame lag, the owners tested in
// order, caps and a death freeing a place, a neutral base, missing references), a mutant lair at
// exactly 50 and 100 units and its one boar in four, a zombie ambush entered twice within its
// 300-second reload, the activator with its check area, and Respawn.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "factions/bases.hpp"
#include "npc/markers.hpp"
#include "npc/monsters_spawner.hpp"
#include "npc/mutant.hpp"
#include "npc/npc_regulator.hpp"
#include "npc/npc_respawn.hpp"
#include "npc/npc_spawner.hpp"
#include "npc/soldier.hpp"
#include "npc/zombie_activator.hpp"
#include "npc/zombie_spawner.hpp"
#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

void setField(Component& c, const char* field, const nlohmann::json& v) {
    struct NoRefs : reflect::RefContext {
        GameObject* object(std::string_view) override { return nullptr; }
        std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
    } refs;
    reflect::setField(c, field, v, refs);
}

std::array<int, 6> counts(const NPCRegulator& r) {
    std::array<int, 6> out{};
    for (size_t i = 0; i < kSpawnerFactions.size(); ++i) out[i] = r.*kSpawnerFactions[i].count;
    return out;
}

constexpr const char* kFactionTags[] = {"Military", "Bandit", "CS", "Freedom", "Duty", "Merc"};

class NPCSpawnerTest : public EngineTest {
  protected:
    NPCSpawner* sp = nullptr;
    NPCRegulator* reg = nullptr;
    Bases* base = nullptr;
    GameObject* playerObj = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("spawners/base.json");
        sp = scene().find("Spawner")->getComponent<NPCSpawner>();
        reg = scene().find("Regulator")->getComponent<NPCRegulator>();
        base = scene().find("Base")->getComponent<Bases>();
        playerObj = scene().find("Player");
    }
    void own(const char* flag) { setField(*base, flag, true); }
    size_t soldiers(const char* tag) { return scene().findAllWithTag(tag).size(); }
    size_t allSoldiers() {
        size_t n = 0;
        for (const char* t : kFactionTags) n += soldiers(t);
        return n;
    }
};

TEST_F(NPCSpawnerTest, RingEdgesSpawnAndTheRingTestLagsAFrame) {
    struct Case {
        float d;
        bool spawns;
    } cases[] = {{30.0f, true}, {150.0f, true}, {29.9f, false}, {150.1f, false}, {90.0f, true}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.d);
        SetUp();
        own("dutyachivb");
        // Diagonal, so that both x and y count.
        playerObj->transform().setPosition({c.d * 0.6f, c.d * 0.8f, 0.0f});
        seconds(1.2f);  // the first attempt falls at 1 s
        EXPECT_EQ(soldiers("Duty"), c.spawns ? 1u : 0u);
        EXPECT_EQ(reg->duty, c.spawns ? 1 : 0);
        EXPECT_EQ(sp->isplayernear, !c.spawns);
        if (c.spawns) {
            EXPECT_GT(sp->timeBtwspawn, 1.5f) << "the attempt restarted the cooldown";
        } else {
            EXPECT_LE(sp->timeBtwspawn, 0.0f) << "out of the ring the cooldown holds at 0 or below";
        }
    }
    // The attempt reads the ring test of the frame before: a player who steps out of the ring in
    // the frame the cooldown runs out still gets a soldier sent; the frame after, none.
    SetUp();
    own("dutyachivb");
    seconds(0.98f);
    ASSERT_GT(sp->timeBtwspawn, 0.0f);
    ASSERT_FALSE(sp->isplayernear);
    playerObj->transform().setPosition({500, 0, 0});
    sp->timeBtwspawn = 0.01f;
    frames(1);
    EXPECT_EQ(soldiers("Duty"), 1u);
    EXPECT_TRUE(sp->isplayernear);
    sp->timeBtwspawn = 0.0f;
    frames(1);
    EXPECT_EQ(soldiers("Duty"), 1u);
}

TEST_F(NPCSpawnerTest, FirstOwnerBelowItsCapInRowOrder) {
    struct Case {
        std::vector<const char*> flags;
        std::vector<const char*> atCap;  // live count fields set to their cap (3)
        const char* sent;                // tag of the soldier sent, or null
    } cases[] = {
        {{"militaryachivb"}, {}, "Military"},
        {{"banditachivb"}, {}, "Bandit"},
        {{"csachivb"}, {}, "CS"},
        {{"freeachivb"}, {}, "Freedom"},
        {{"dutyachivb"}, {}, "Duty"},
        {{"mercachivb"}, {}, "Merc"},
        {{"mercachivb", "csachivb", "banditachivb"}, {}, "Bandit"},
        {{"csachivb", "freeachivb"}, {}, "CS"},
        {{"militaryachivb", "banditachivb"}, {"military"}, "Bandit"},
        {{"dutyachivb", "mercachivb"}, {"duty", "mercs"}, nullptr},
        {{"neutralachivb"}, {}, nullptr},
        {{}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string trace;
        for (const char* f : c.flags) trace += std::string(f) + " ";
        SCOPED_TRACE(trace);
        for (const char* f : c.flags) own(f);
        for (const char* count : c.atCap) setField(*reg, count, 3);
        frames(1);  // the spawner's creation step finds the regulator
        const std::array<int, 6> before = counts(*reg);
        sp->Spawn();
        EXPECT_FLOAT_EQ(sp->timeBtwspawn, 2.0f) << "every attempt restarts the cooldown";
        frames(1);  // the soldier's creation step
        EXPECT_EQ(allSoldiers(), c.sent ? 1u : 0u);
        const std::array<int, 6> after = counts(*reg);
        if (!c.sent) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(soldiers(c.sent), 1u);
        GameObject* s = scene().findWithTag(c.sent);
        EXPECT_NEAR(s->transform().position().x, 0.0f, 0.3f);
        EXPECT_GE(sp->spawnint, 0);
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) {
                EXPECT_EQ(after[i], before[i] + 1);
                EXPECT_STREQ(kFactionTags[i], c.sent) << "the count of the faction sent rises";
                EXPECT_LT(sp->spawnint, kSpawnerFactions[i].templates);
            }
    }
}

TEST_F(NPCSpawnerTest, CappedFactionRestartsItsCooldownAndSendsAfterOneDeath) {
    own("dutyachivb");
    reg->duty = 3;  // at the cap
    seconds(3.2f);  // attempts at 1 s and 3 s
    EXPECT_EQ(soldiers("Duty"), 0u);
    EXPECT_GT(sp->timeBtwspawn, 1.5f) << "the attempt at 3 s restarted the cooldown";
    // A Duty soldier that no spawner sent dies: its death lowers the count.
    GameObject* dead = scene().instantiate(*engine->data().templ("npc/soldier_duty"), {200, 1.05f, 0},
                                           glm::quat(1, 0, 0, 0));
    frames(1);
    reflect::callOperation(*dead->getComponent("EnemyDuty"), "Mertv");
    EXPECT_EQ(reg->duty, 2);
    seconds(2.0f);  // the attempt at 5 s
    EXPECT_EQ(reg->duty, 3);
    size_t sent = 0;
    for (GameObject* o : scene().findAllWithTag("Duty"))
        if (o->transform().position().x < 10.0f) ++sent;
    EXPECT_EQ(sent, 1u);
}

TEST_F(NPCSpawnerTest, NeutralBaseOrMissingPiecesNeverSend) {
    own("neutralachivb");
    seconds(41.0f);  // twenty attempts
    EXPECT_EQ(allSoldiers(), 0u);
    // An owned base, but no regulator, no base, no Bases, no template or no point: nothing.
    struct Case {
        const char* what;
    } cases[] = {{"regulator"}, {"base"}, {"bases"}, {"template"}, {"point"}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        own("banditachivb");
        frames(1);  // the creation step finds the player and the regulator
        const std::string w = c.what;
        if (w == "regulator") sp->npcregulator.reset();
        if (w == "base") sp->thisbase.reset();
        if (w == "bases") scene().destroy(base);
        if (w == "template") sp->soldiers[10].reset(), sp->soldiers[11].reset();
        if (w == "point") sp->spawnpoint.reset();
        frames(1);  // removals happen at the end of the frame
        sp->Spawn();
        frames(1);
        EXPECT_EQ(allSoldiers(), 0u);
        EXPECT_EQ(reg->bandits, 0);
        EXPECT_FLOAT_EQ(sp->timeBtwspawn, 2.0f - 0.02f) << "the cooldown restarts all the same";
    }
}

class LairTest : public EngineTest {
  protected:
    MonstersSpawner* lair = nullptr;
    GameObject* playerObj = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("spawners/lair.json");
        lair = scene().find("Lair")->getComponent<MonstersSpawner>();
        playerObj = scene().find("Player");
    }
    size_t mutants() { return scene().findAllWithTag("Mutant").size(); }
};

TEST_F(LairTest, SpawnsOnlyStrictlyBetweenFiftyAndHundred) {
    struct Case {
        float d;
        bool spawns;
    } cases[] = {{50.0f, false}, {100.0f, false}, {50.1f, true},
                 {99.9f, true},  {20.0f, false},  {200.0f, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.d);
        SetUp();
        playerObj->transform().setPosition({c.d * 0.8f, -c.d * 0.6f, 0.0f});
        frames(1);
        EXPECT_EQ(mutants(), c.spawns ? 1u : 0u);
        EXPECT_FLOAT_EQ(lair->timeBtwspawn, c.spawns ? 3.0f - 0.02f : 0.0f)
            << "the cooldown runs in the frame of a spawn and holds out of the ring";
    }
}

TEST_F(LairTest, OneBoarInFourAndTheFirstFrameInTheRingSpawnsAtOnce) {
    playerObj->transform().setPosition({75, 0, 0});
    int boars = 0, zombies = 0;
    for (int i = 0; i < 40; ++i) {
        const size_t before = mutants();
        if (i > 0)
            seconds(3.0f);
        else
            frames(1);
        ASSERT_EQ(mutants(), before + 1) << "spawn " << i;
        // The newest mutant is the last created Body; its class follows the draw.
        GameObject* body = scene().findAllWithTag("Mutant").back();
        const bool boar = body->getComponent("Kaban") != nullptr;
        EXPECT_EQ(boar, lair->spawnint == 3);
        EXPECT_NEAR(body->transform().position().x, 2.0f, 0.5f) << "at the spawn point";
        (boar ? boars : zombies) += 1;
        for (GameObject* m : scene().findAllWithTag("Mutant")) scene().destroy(m->parent() ? m->parent() : m);
        frames(1);
    }
    EXPECT_GT(boars, 3);
    EXPECT_GT(zombies, boars);
    // Out of the ring the cooldown runs out and holds; back in, the first frame spawns.
    playerObj->transform().setPosition({300, 0, 0});
    seconds(10.0f);
    EXPECT_EQ(mutants(), 0u);
    EXPECT_LE(lair->timeBtwspawn, 0.0f);
    playerObj->transform().setPosition({60, 0, 0});
    frames(1);
    EXPECT_EQ(mutants(), 1u);
}

class AmbushTest : public EngineTest {
  protected:
    GameObject* playerObj = nullptr;
    GameObject* ambush = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("spawners/ambush.json");
        playerObj = scene().find("Player");
        ambush = scene().find("Ambush");
    }
    void walkTo(float x) {
        playerObj->transform().setPosition({x, 0, 0});
        frames(2);
    }
    // Zombies raised so far; they are removed so the long waits stay light.
    size_t raised() {
        size_t n = 0;
        for (GameObject* m : scene().findAllWithTag("Mutant")) {
            ++n;
            scene().destroy(m->parent() ? m->parent() : m);
        }
        frames(1);
        return n;
    }
};

TEST_F(AmbushTest, EnteredTwiceWithinTheReloadRaisesTenZombiesOnce) {
    walkTo(0);
    std::vector<float> xs;
    for (GameObject* m : scene().findAllWithTag("Mutant")) xs.push_back(m->transform().position().x);
    ASSERT_EQ(xs.size(), 10u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], -9.0f + 2.0f * static_cast<float>(i), 0.3f) << i;
    EXPECT_EQ(raised(), 10u);
    EXPECT_FALSE(ambush->activeSelf()) << "switched off by its reload";
    walkTo(40);
    seconds(100.0f);
    walkTo(0);  // back in within 300 s
    EXPECT_EQ(raised(), 0u);
    walkTo(40);
    seconds(198.5f);  // 299.5 s after the ambush
    EXPECT_FALSE(ambush->activeSelf());
    seconds(2.0f);
    EXPECT_TRUE(ambush->activeSelf()) << "back on 300 s after it fired";
    walkTo(0);
    EXPECT_EQ(raised(), 10u);
    EXPECT_FALSE(ambush->activeSelf());
}

TEST_F(AmbushTest, WithoutAReloadItRaisesItsZombiesAndStaysOn) {
    walkTo(100);
    EXPECT_EQ(raised(), 10u);
    EXPECT_TRUE(scene().find("Lone")->activeSelf());
    walkTo(140);
    walkTo(100);
    EXPECT_EQ(raised(), 10u);
}

class ActivatorTest : public EngineTest {
  protected:
    GameObject* playerObj = nullptr;
    GameObject* group = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("spawners/activator.json");
        playerObj = scene().find("Player");
        group = scene().find("Group");
        frames(1);
    }
    bool walkTo(float x) {
        playerObj->transform().setPosition({x, 0, 0});
        frames(2);
        return group->activeSelf();
    }
};

TEST_F(ActivatorTest, GroupStaysOnWhileThePlayerLeavesTheActivatorIntoTheCheckArea) {
    // Positions: -20 outside, 5 in the activator only, 9.5 in both, 20 in the check area only,
    // 50 outside. Each row walks on from where the last one stopped.
    struct Step {
        float x;
        bool active;
    } steps[] = {
        {-20, false}, {5, true}, {9.5f, true}, {20, true},  // left the activator into the check area
        {50, true},                                         // left the check area: nothing happens
        {9.5f, true}, {5, true}, {-20, false},              // left the activator with the check empty
        {20, false},                                        // the check area alone switches nothing on
    };
    for (const Step s : steps) {
        SCOPED_TRACE(s.x);
        EXPECT_EQ(walkTo(s.x), s.active);
    }
    // A zombie of an inactive group does not move.
    walkTo(5);
    walkTo(-20);
    walkTo(-20);
    ASSERT_FALSE(group->activeSelf()) << "left the activator with the check area empty";
    GameObject* z = scene().find("Group/Zombie/Body");
    const glm::vec3 at = z->transform().position();
    seconds(1.0f);
    EXPECT_EQ(z->transform().position(), at);
}

TEST_F(ActivatorTest, RespawnCreatesItsNpcAtItsPointWithItsRotation) {
    Respawn* r = scene().find("Respawn")->getComponent<Respawn>();
    reflect::callOperation(*r, "RespawnNPC");
    frames(1);
    GameObject* z = nullptr;
    for (GameObject* m : scene().findAllWithTag("Mutant"))
        if (m->transform().position().y < -40.0f) z = m;
    ASSERT_NE(z, nullptr);
    EXPECT_NEAR(z->transform().position().y, -50.0f + 1.05f, 0.2f);
    EXPECT_NEAR(std::abs(z->parent()->transform().eulerAngles().y), 180.0f, 0.1f);
    r->resppoint.reset();
    const size_t before = scene().findAllWithTag("Mutant").size();
    r->RespawnNPC();
    frames(1);
    EXPECT_EQ(scene().findAllWithTag("Mutant").size(), before);
}

}  // namespace
}  // namespace pustosh::test
