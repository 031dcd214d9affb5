// Mutants in a small arena (tests/fixtures/mutants/arena.json: a player, the two attack points
// and one shipped mutant template of each kind): the chase and the walk home in one frame, the
// player exactly at the engagement distance, the player's death during a bite, the calm
// bloodsucker's stand-still, the bite animation's damage, kill credit by distance, the death
// animation, damage by calibre and a second hit on a body.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "npc/markers.hpp"
#include "npc/mutant.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/template.hpp"
#include "player/player.hpp"
#include "progression/booster.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

struct Kind {
    const char* object;  // instance in the arena
    const char* cls;
    float walk;
    float bite;
    int exp, boosted;
    int* counter;
};
const Kind kKinds[] = {
    {"Boar", "Kaban", 8.0f, 0.3f, 2, 4, &KillDispatch::boars},
    {"Bloodsucker", "krovosos", 13.0f, 0.4f, 4, 8, &KillDispatch::bloodsuckers},
    {"Zombie", "Mutant", 4.0f, 0.2f, 1, 2, &KillDispatch::zombies},
};
const Kind& kind(const char* cls) {
    for (const Kind& k : kKinds)
        if (std::string_view(k.cls) == cls) return k;
    throw std::logic_error("no such kind");
}

class MutantTest : public EngineTest {
protected:
    GameObject* playerObj = nullptr;
    Player* pc = nullptr;
    GameObject* root = nullptr;
    GameObject* bodyObj = nullptr;
    MutantBody* m = nullptr;

    // A fresh arena with the mutant of `k` switched on at `at` and the player at `playerAt`;
    // runs the first frame (creation step and one update).
    MutantBody& arena(const Kind& k, glm::vec2 at, glm::vec2 playerAt) {
        reflect::Registry::instance().resetStatics();
        loadFixture("mutants/arena.json");
        playerObj = scene().find("Player");
        pc = playerObj->getComponent<Player>();
        root = scene().find(k.object);
        bodyObj = root->findChild("Body");
        m = dynamic_cast<MutantBody*>(bodyObj->getComponent(k.cls));
        root->setActive(true);
        bodyObj->transform().setPosition({at, 0.0f});
        placePlayer(playerAt);
        frames(1);
        return *m;
    }
    void placePlayer(glm::vec2 p) { playerObj->transform().setPosition({p, 0.0f}); }
    glm::vec2 pos() const { return glm::vec2(bodyObj->transform().position()); }
    bool attacking() const { return m->anim->getBool("attack"); }
};

TEST_F(MutantTest, BeyondStoppingDistanceBoarAndZombieWalkToPlayerAndHomeInOneFrame) {
    // Home at the origin, the mutant 10 to its right, the player far above the mutant.
    struct Case {
        const char* cls;
        bool homeward;     // the frame's walk home moves it toward the origin
        bool movesAfter;   // it keeps moving in the next frame
    };
    for (const Case c : {Case{"Kaban", true, true}, Case{"Mutant", true, true}, Case{"krovosos", false, false}}) {
        SCOPED_TRACE(c.cls);
        const Kind& k = kind(c.cls);
        arena(k, {10, 0}, {10, 200});
        const float step = k.walk * 0.02f;
        // Up by one step toward the player, then one step toward home from there.
        const float home = c.homeward ? step / std::sqrt(100.0f + step * step) : 0.0f;
        EXPECT_NEAR(pos().y, step - step * home, 1e-4) << "the chase runs at any distance";
        EXPECT_NEAR(pos().x, 10.0f - 10.0f * home, 1e-4);
        EXPECT_TRUE(m->goBack);
        EXPECT_FALSE(m->angry);
        const glm::vec2 before = pos();
        frames(1);
        EXPECT_EQ(glm::length(pos() - before) > 0.0f, c.movesAfter);
        if (!c.movesAfter) {
            EXPECT_EQ(m->speed, 0.0f) << "the bloodsucker's walk home stands it still";
        }
    }
}

TEST_F(MutantTest, PlayerExactlyAtStoppingDistanceChangesNoState) {
    struct State {
        bool chill, angry, goBack;
    };
    for (const Kind& k : kKinds)
        for (const State s : {State{true, false, true}, State{false, true, false}}) {
            SCOPED_TRACE(std::string(k.cls) + (s.angry ? " angry" : " calm"));
            arena(k, {0, 0}, {300, 400});
            bodyObj->transform().setPosition({0, 0, 0});
            m->stoppingDistance = 5.0f;
            m->speed = 0.0f;
            m->chill = s.chill;
            m->angry = s.angry;
            m->goBack = s.goBack;
            placePlayer({3, 4});  // exactly 5 in x and y
            frames(1);
            EXPECT_EQ(m->chill, s.chill);
            EXPECT_EQ(m->angry, s.angry);
            EXPECT_EQ(m->goBack, s.goBack);
            placePlayer({3, 3.9f});
            frames(1);
            EXPECT_TRUE(m->angry) << "just inside it engages";
        }
}

TEST_F(MutantTest, PlayerDyingDuringBiteCalmsZombieAndSendsOthersToTheirAttackPoint) {
    // The player stands just right of the mutant; the bite area catches it once the mutant faces it.
    struct Case {
        const char* cls;
        const char* point;  // where it runs once the player is dead, or null for the zombie
    };
    for (const Case c : {Case{"Mutant", nullptr}, Case{"Kaban", "AttackPointSecond"}, Case{"krovosos", "AttackPoint"}}) {
        SCOPED_TRACE(c.cls);
        const Kind& k = kind(c.cls);
        arena(k, {0, 0}, {1.2f, 0});
        frames(5);
        ASSERT_TRUE(attacking()) << "the bite started";
        EXPECT_EQ(m->speed, 0.0f);
        EXPECT_TRUE(m->angry);
        EXPECT_EQ(bodyObj->transform().eulerAngles().y, 180.0f) << "turned toward the player";
        pc->Healthfill = 0.0f;
        const glm::vec2 before = pos();
        frames(1);
        EXPECT_FALSE(attacking());
        EXPECT_EQ(m->speed, k.walk);
        if (!c.point) {
            EXPECT_FALSE(m->angry);
            EXPECT_TRUE(m->goBack);
            EXPECT_EQ(pos(), before);
            continue;
        }
        // The boar's Angry turns it away (the player no longer counts), so it takes the second point;
        // the bloodsucker keeps facing the player and takes the first.
        const glm::vec2 target(scene().find(c.point)->transform().position());
        const glm::vec2 moved = pos() - before;
        EXPECT_NEAR(glm::length(moved), k.walk * 0.02f, 1e-4);
        EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(target - before)), 0.999f);
    }
}

TEST_F(MutantTest, CalmBloodsuckerStandsStillUntilThePlayerEntersAndLeavesItsBiteArea) {
    const Kind& k = kind("krovosos");
    arena(k, {0, 0}, {100, 0});
    frames(2);
    const glm::vec2 still = pos();
    EXPECT_EQ(m->speed, 0.0f);
    placePlayer({4, 0});  // inside stoppingDistance, outside the bite area
    frames(20);
    EXPECT_TRUE(m->angry);
    EXPECT_EQ(pos(), still) << "angry but still at speed 0";
    placePlayer({still.x + 1.0f, 0});
    frames(3);
    EXPECT_TRUE(attacking());
    EXPECT_EQ(pos(), still);
    placePlayer({4, 0});
    frames(2);
    EXPECT_FALSE(attacking());
    EXPECT_GT(pos().x, still.x) << "Stop gave it its walking speed again";
    EXPECT_EQ(m->speed, k.walk);
}

TEST_F(MutantTest, BiteAnimationDamagesThePlayerByKind) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.cls);
        arena(k, {0, 0}, {1.2f, 0});
        frames(3);
        ASSERT_TRUE(attacking());
        seconds(1.0f);
        EXPECT_NEAR(pc->Healthfill, 1.0f - k.bite, 1e-4) << "one bite in the first second";
        if (m->kind().hasAttackSound) {
            EXPECT_GE(m->attacks->plays(), 1);
        }
        placePlayer({pos().x + 4.0f, 0});  // out of the bite area, still within stoppingDistance
        frames(2);
        EXPECT_FALSE(attacking());
        EXPECT_EQ(m->speed, k.walk);
    }
}

TEST_F(MutantTest, KillCreditBelowFiftyUnitsByKindAndBooster) {
    for (const Kind& k : kKinds)
        for (const bool booster : {false, true})
            for (const glm::vec2 player : {glm::vec2(30, 40), glm::vec2(0, 49.9f)}) {
                SCOPED_TRACE(std::string(k.cls) + (booster ? " boosted" : "") + " at " + std::to_string(player.y));
                arena(k, {0, 0}, {300, 0});
                Booster::expbooster = booster;
                bodyObj->transform().setPosition({0, 0, 0});
                placePlayer(player);
                m->Mertv();
                const bool near = player.y != 40.0f;
                EXPECT_EQ(PlayerDispatch::exp, near ? (booster ? k.boosted : k.exp) : 0);
                EXPECT_EQ(*k.counter, near ? 1 : 0);
                EXPECT_EQ(KillDispatch::enemies, 0);
            }
}

TEST_F(MutantTest, DeathAnimationCreditsOnceAndTheBodyGoesFiveSecondsLater) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.cls);
        arena(k, {0, 0}, {20, 0});
        m->health = 0;
        frames(1);
        EXPECT_TRUE(bodyObj->getComponent<IsDead>()->dead);
        EXPECT_EQ(m->speed, 0.0f);
        EXPECT_FALSE(m->collider->enabled());
        if (m->kind().hasSecondCollider) {
            EXPECT_FALSE(m->ccollider->enabled());
        }
        frames(1);
        EXPECT_EQ(bodyObj->findChild("Kus"), nullptr);
        seconds(2.0f);
        EXPECT_EQ(m->anim->currentState(), "Dead");
        EXPECT_EQ(*k.counter, 1) << "Mertv ran once";
        EXPECT_EQ(PlayerDispatch::exp, k.exp);
        EXPECT_EQ(bodyObj->findChild("Sound"), nullptr) << "the living sound is gone";
        if (m->kind().hasDeadSound) {
            EXPECT_EQ(m->dead->plays(), 1);
        }
        // A second hit on the body lowers its health and does nothing else.
        GameObject& shot = scene().createObject("Shot");
        shot.setTag("9bullet");
        m->onTriggerEnter(*shot.addComponent<BoxCollider2D>());
        EXPECT_EQ(m->health, -35);
        seconds(2.0f);
        EXPECT_EQ(*k.counter, 1);
        EXPECT_EQ(PlayerDispatch::exp, k.exp);
        EXPECT_NE(scene().find(k.object), nullptr);
        seconds(3.0f);
        EXPECT_EQ(scene().find(k.object), nullptr) << "the body and its osnova are removed";
    }
}

TEST_F(MutantTest, DamageByCalibreTagAndTheBubble) {
    struct Case {
        const char* tag;
        int boar, bloodsucker, zombie;  // health lost; -1: dies at once
    };
    const Case cases[] = {
        {"9bullet", 35, 35, 35},        {"12bullet", 70, 100, 70},      {"545bullet", 40, 40, 40},
        {"556bullet", 45, 45, 45},      {"762bullet", 100, 100, 100},   {"762bbbullet", 420, 420, 420},
        {"939bullet", 50, 50, 50},      {"gaussbullet", 1200, 1200, 420}, {"Puzir", 0, -1, 0},
        {"Zemlya", 0, 0, 0},            {"sniperbullet", 0, 0, 0},
    };
    for (const Kind& k : kKinds) {
        arena(k, {0, 0}, {300, 0});
        GameObject& shot = scene().createObject("Shot");
        Collider& c = *shot.addComponent<BoxCollider2D>();
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(k.cls) + " " + row.tag);
            const int lost = &k == &kKinds[0] ? row.boar : &k == &kKinds[1] ? row.bloodsucker : row.zombie;
            shot.setTag(row.tag);
            m->health = 5000;
            m->onTriggerEnter(c);
            EXPECT_EQ(m->health, lost < 0 ? 0 : 5000 - lost);
        }
    }
}

TEST_F(MutantTest, GaussProjectileKillsByKindInOneHit) {
    struct Case {
        const char* cls;
        int health;
        bool dies;
    };
    for (const Case c : {Case{"Mutant", 420, true}, Case{"Mutant", 421, false}, Case{"Kaban", 1200, true},
                         Case{"krovosos", 1201, false}}) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.health));
        arena(kind(c.cls), {0, 0}, {300, 0});
        m->health = c.health;
        m->speed = 0.0f;
        // Fired from the left toward the mutant: up is +x at -90 degrees about z.
        scene().instantiate(*engine->data().templ("weapons/bulletgauss"), {-4, 0, 0},
                            Transform::eulerToQuat({0, 0, -90}));
        frames(30);
        EXPECT_EQ(m->health <= 0, c.dies) << "health " << m->health;
        EXPECT_EQ(bodyObj->getComponent<IsDead>()->dead, c.dies);
    }
}

TEST_F(MutantTest, ZombieCheckFollowsThePlayer) {
    loadFixture("mutants/arena.json");
    GameObject& area = scene().createObject("Check");
    area.transform().setPosition({10, 0, 0});
    area.addComponent<BoxCollider2D>()->setTrigger(true);
    auto* check = area.addComponent<ZombieCheck>();
    scene().bringToLife(area);
    GameObject* p = scene().find("Player");
    for (const auto& [x, inside] : {std::pair{10.0f, true}, std::pair{30.0f, false}, std::pair{10.3f, true}}) {
        p->transform().setPosition({x, 0, 0});
        frames(2);
        EXPECT_EQ(check->isplayernear, inside) << x;
    }
}

}  // namespace
}  // namespace pustosh::test
