// The faction soldier: engagement at stoppingDistance, the distance rules at 70 and 1500, fire at
// other sides and the player, damage by calibre, and the credit of a kill.
#include "npc/npc_regulator.hpp"
#include "npc/npc_world.hpp"
#include "platform/anim/animator.hpp"
#include "progression/booster.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::test {
namespace {

class SoldierTest : public NpcTest {};

TEST_F(SoldierTest, PlayerExactlyAtStoppingDistanceChangesNothing) {
    GameObject& p = player({30, 0, 0});
    Trooper calm = soldier("EnemyDuty", {0, 0, 0}, 30.0f);
    frames(3);
    EXPECT_FALSE(calm.soldier->angry);
    EXPECT_FALSE(calm.soldier->goBack);  // neither angry nor calmed down
    EXPECT_EQ(calm.fired(), 0);

    // An angry soldier stays angry and keeps firing at exactly the distance.
    p.transform().setPosition({29, 0, 0});
    frames(1);
    ASSERT_TRUE(calm.soldier->angry);
    const int before = calm.fired();
    p.transform().setPosition({30, 0, 0});
    frames(3);
    EXPECT_TRUE(calm.soldier->angry);
    EXPECT_FALSE(calm.soldier->goBack);
    EXPECT_EQ(calm.fired(), before + 3);
    // Beyond it, the soldier calms down.
    p.transform().setPosition({30.01f, 0, 0});
    frames(1);
    EXPECT_FALSE(calm.soldier->angry);
    EXPECT_TRUE(calm.soldier->goBack);
}

TEST_F(SoldierTest, DistanceRulesAt70And1500) {
    struct Case {
        float d;
        bool animOn;
        bool alive;
    } cases[] = {{70.0f, true, true}, {70.5f, false, true}, {1500.0f, false, true}, {1500.5f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        load({{"objects", nlohmann::json::array()}});
        declareTags({});
        player({c.d, 0, 0});
        Trooper t = soldier("EnemyMilitary", {0, 0, 0}, 30.0f);
        auto* a = static_cast<Animator*>(t.object->addComponent("Animator"));
        frames(1);
        EXPECT_EQ(a->enabled(), c.animOn);
        EXPECT_EQ(t.soldier->health > 0, c.alive);
        EXPECT_EQ(t.object->getComponent<IsDead>()->dead, !c.alive);
    }
}

TEST_F(SoldierTest, KillCreditWithinFiftyForNonMembersDoubledByTheBooster) {
    struct Case {
        const char* cls;
        float d;
        int faction;
        bool booster;
        int exp;
        int kills;
    } cases[] = {
        {"EnemyBandits", 50.0f, 0, false, 0, 0}, {"EnemyBandits", 49.9f, 0, false, 1, 1},
        {"EnemyBandits", 49.9f, 0, true, 2, 1},  {"EnemyBandits", 10.0f, 2, false, 0, 0},
        {"EnemyMercs", 49.9f, 0, false, 2, 1},   {"EnemyMercs", 49.9f, 6, true, 0, 0},
        {"EnemyMercs", 49.9f, 2, true, 4, 1},    {"EnemyClearSky", 0.0f, 1, false, 0, 0},
        {"EnemyMilitary", 3.0f, 1, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " at " + std::to_string(c.d) + " faction " +
                     std::to_string(c.faction));
        reflect::Registry::instance().resetStatics();
        PlayerDispatch::faction = c.faction;
        Booster::expbooster = c.booster;
        load({{"objects", nlohmann::json::array()}});
        GameObject& reg = tagged("Regulator", "NPCRegulator");
        auto* counts = reg.addComponent<NPCRegulator>();
        player({c.d, 0, 0});
        Trooper t = soldier(c.cls, {0, 0, 0}, 1.0f);
        frames(1);
        t.soldier->Mertv();
        EXPECT_EQ(PlayerDispatch::exp, c.exp);
        EXPECT_EQ(KillDispatch::enemies, c.kills);
        EXPECT_EQ(counts->*findSoldierKind(c.cls)->liveCount, -1);
        frames(1);
        EXPECT_EQ(scene().find(std::string(c.cls) + "/Gun"), nullptr);  // the gun went with the body
    }
}

// The walking animator's parameters follow the frame's steps: walking raises "move", standing on
// the post lowers it, an angry soldier facing a hostile player raises "attack" or "vxodbe", and
// calming down lowers both.
TEST_F(SoldierTest, WalkingAnimatorFollowsWalkingPostAndAnger) {
    PlayerDispatch::faction = 3;  // Freedom: the Duty are hostile
    load({{"objects", {{{"template", "npc/soldier_duty"}, {"name", "S"}, {"position", {0, 0}}}}}});
    GameObject& p = player({60, 0, 0});
    tagged("Point", "attackpoint", {-40, 0, 0});
    tagged("PointTwo", "attackpointsecond", {-40, 0, 0});
    frames(1);
    Soldier* s = scene().find("S")->getComponent<Soldier>();
    Animator* walk = s->xodit.get();
    ASSERT_NE(walk, nullptr);
    s->movetoposition = false;
    s->moveattack = true;
    frames(2);
    EXPECT_TRUE(walk->getBool("move"));
    EXPECT_FALSE(walk->getBool("attack"));
    EXPECT_FALSE(walk->getBool("vxodbe"));
    s->onposition = true;
    frames(1);
    EXPECT_FALSE(walk->getBool("move"));
    p.transform().setPosition(s->gameObject().transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
    bool drew[2] = {false, false};
    for (int i = 0; i < 12; ++i) {  // each angry frame draws which of the two to raise
        frames(1);
        ASSERT_TRUE(s->angry);
        drew[s->attackint] = true;
        EXPECT_TRUE(walk->getBool(s->attackint == 1 ? "attack" : "vxodbe")) << "frame " << i;
    }
    EXPECT_TRUE(drew[0] && drew[1]);
    p.transform().setPosition({500.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_FALSE(s->angry);
    EXPECT_FALSE(walk->getBool("attack"));
    EXPECT_FALSE(walk->getBool("vxodbe"));
}

TEST_F(SoldierTest, AFriendlySoldierTurnsAngryButNeverFiresAtThePlayer) {
    PlayerDispatch::faction = 3;  // Freedom
    GameObject& p = player({5, 0, 0});
    GameObject& marker = scene().createObject("Friendly");
    Trooper friendSoldier = soldier("EnemyFreedom", {0, 0, 0}, 30.0f);
    friendSoldier.soldier->friendly = Ref<GameObject>(&marker);
    Trooper foe = soldier("EnemyDuty", {0, 200, 0}, 30.0f);
    (void)p;
    frames(10);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(friendSoldier.soldier->angry);
    EXPECT_EQ(friendSoldier.fired(), 0);
    // A soldier of another faction in range fires at the player.
    foe.object->transform().setPosition({0, 10, 0});
    frames(3);
    EXPECT_TRUE(foe.soldier->angry);
    EXPECT_GT(foe.fired(), 0);
}

TEST_F(SoldierTest, SeveralTargetsInRangeMeanSeveralAimsAndShotsInOneFrame) {
    player({500, 0, 0});
    Trooper bandit = soldier("EnemyBandits", {0, 0, 0}, 30.0f, 0.0f);
    Trooper cs = soldier("EnemyClearSky", {10, 0, 0}, 1.0f);
    Trooper duty = soldier("EnemyDuty", {-10, 0, 0}, 1.0f);
    Trooper sameSide = soldier("EnemyBandits", {0, 5, 0}, 1.0f);
    GameObject& mutant = tagged("Zombie", "Mutant", {0, -8, 0});
    mutant.addComponent<IsDead>();
    Trooper far = soldier("EnemyMercs", {100, 0, 0}, 1.0f);
    (void)cs, (void)duty, (void)sameSide, (void)far;
    frames(1);  // the gun's own nearest objects are found in its first update, after the soldier's
    auto firedInOneFrame = [&] {
        const int before = bandit.fired();
        frames(1);
        return bandit.fired() - before;
    };
    // CS, Mutant and Duty in range (cooldown 0: every ask fires); the last aim (Duty, to the left) stays.
    EXPECT_EQ(firedInOneFrame(), 3);
    EXPECT_EQ(bandit.gun->transform().localScale().x, -1.0f);

    // Dead bodies in range are not fired at.
    mutant.getComponent<IsDead>()->dead = true;
    duty.soldier->health = 0;
    frames(1);
    EXPECT_EQ(firedInOneFrame(), 1);  // only CS
    EXPECT_EQ(bandit.gun->transform().localScale().x, 1.0f);
    // A target without IsDead is skipped.
    scene().destroy(cs.object->getComponent<IsDead>());
    frames(1);  // removed at the end of the frame
    EXPECT_EQ(firedInOneFrame(), 0);
    // A living Duty soldier behind the dead body stays hidden while the body is the nearest.
    Trooper behind = soldier("EnemyDuty", {-12, 0, 0}, 1.0f);
    (void)behind;
    frames(1);
    EXPECT_EQ(firedInOneFrame(), 0);
    scene().destroy(duty.object);
    frames(1);
    EXPECT_EQ(firedInOneFrame(), 1);
}

// The gun a soldier fires is the EnemyAK on the object its `enemygun` holds now: handed another
// gun it fires that one; with that gun's EnemyAK removed, none; given a new EnemyAK, that one.
TEST_F(SoldierTest, FiresTheGunItHoldsNow) {
    player({500, 0, 0});
    Trooper bandit = soldier("EnemyBandits", {0, 0, 0}, 30.0f, 0.0f);
    Trooper cs = soldier("EnemyClearSky", {10, 0, 0}, 1.0f);
    (void)cs;
    frames(2);
    const int first = bandit.fired();
    EXPECT_GT(first, 0);
    EnemyAK* other = gun(bandit.object, 0.0f);
    scene().bringToLife(other->gameObject());
    bandit.soldier->enemygun = Ref<GameObject>(&other->gameObject());
    frames(3);  // the new gun finds its targets in its first update, then fires
    EXPECT_EQ(bandit.fired(), first);
    AudioSource* sound = other->akshot.get();
    GameObject& held = other->gameObject();
    EXPECT_GT(sound->plays(), 0);
    scene().destroy(other);
    frames(1);  // removed at the end of the frame
    const int second = sound->plays();
    frames(2);
    EXPECT_EQ(bandit.fired(), first);
    EXPECT_EQ(sound->plays(), second);
    auto* fresh = static_cast<EnemyAK*>(held.addComponent("EnemyAK"));
    fresh->startTimeBtwShots = 0.0f;
    fresh->akshot = Ref<AudioSource>(sound);
    frames(3);
    EXPECT_GT(sound->plays(), second);
    EXPECT_EQ(bandit.fired(), first);
}

TEST_F(SoldierTest, DamageByCalibreAlsoOnTheDeadAndPostsAndBubbles) {
    struct Case {
        const char* tag;
        int health;
        bool onPosition;
    } cases[] = {
        {"9bullet", 65},       {"12bullet", -20},     {"545bullet", 60},       {"556bullet", 55},
        {"762bullet", 0},      {"762bbbullet", -320}, {"939bullet", 50},       {"gaussbullet", -320},
        {"sniperbullet", 100}, {"Player", 100},       {"Position", 100, true}, {"Puzir", 0},
    };
    player({500, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Trooper t = soldier("EnemyMercs", {0, 0, 0});
        auto* rb = static_cast<Rigidbody2D*>(t.object->addComponent("Rigidbody2D"));
        rb->setBodyType(BodyType::Kinematic);
        auto* body = static_cast<CapsuleCollider2D*>(t.object->addComponent("CapsuleCollider2D"));
        body->setTrigger(true);
        GameObject& hit = tagged("hit", c.tag, {0, 0, 0});
        static_cast<BoxCollider2D*>(hit.addComponent("BoxCollider2D"))->setTrigger(true);
        frames(2);
        EXPECT_EQ(t.soldier->health, c.health);
        EXPECT_EQ(t.soldier->onposition, c.onPosition);
        scene().destroy(&hit);
        scene().destroy(t.object);
        frames(1);
    }
    // Hit again when already dead: the health goes further below 0, the death step keeps running.
    Trooper dead = soldier("EnemyMercs", {0, 0, 0});
    dead.soldier->health = 0;
    frames(1);
    dead.soldier->onTriggerEnter(
        *static_cast<Collider*>(tagged("shot", "545bullet").addComponent("BoxCollider2D")));
    EXPECT_EQ(dead.soldier->health, -40);
    frames(1);
    EXPECT_TRUE(dead.object->getComponent<IsDead>()->dead);
    EXPECT_EQ(dead.soldier->speed, 0.0f);
}

TEST_F(SoldierTest, WalksToItsPostAndStopsThereForGood) {
    player({500, 0, 0});
    tagged("Post", "Position", {7, 0, 0});
    for (int i = 0; i < 4; ++i) {
        Trooper t = soldier("EnemyDuty", {0, 0, 0});
        frames(1);
        if (!t.soldier->movetoposition) continue;
        frames(30);  // 14 units per second: 0.5 s covers 7 units
        EXPECT_NEAR(t.object->transform().position().x, 7.0f, 1e-4f);
        EXPECT_EQ(t.object->transform().position().z, 0.0f);
        return;
    }
    FAIL() << "no soldier drew the post mode";
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

TEST_F(SoldierTest, FacingBySightAndBaseSetsTheGunsOffset) {
    player({500, 0, 0});
    Trooper t = soldier("EnemyClearSky", {0, 0, 0});
    GameObject& sight = scene().createObject("Scope", &t.gun->gameObject());
    GameObject& base = scene().createObject("ScopeBase", &t.gun->gameObject());
    sight.transform().setLocalPosition({0, 0.6f, 0});
    base.transform().setLocalPosition({0, 0.3f, 0});
    scene().bringToLife(sight);
    scene().bringToLife(base);
    t.soldier->scope = Ref<GameObject>(&sight);
    t.soldier->scopeosn = Ref<GameObject>(&base);
    struct Case {
        glm::vec3 target;
        float yaw;
        float offset;
    } cases[] = {{{10, 1, 0}, 180.0f, -80.0f}, {{-10, 1, 0}, 0.0f, -100.0f}, {{10, 1, 0}, 180.0f, -80.0f}};
    GameObject& pravo = tagged("Pravo", "Untagged");
    t.gun->pravo = Ref<GameObject>(&pravo);
    t.gun->levo = Ref<GameObject>(&pravo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.x);
        pravo.transform().setPosition(c.target);
        frames(2);
        EXPECT_NEAR(t.object->transform().eulerAngles().y, c.yaw, 1e-3f);
        EXPECT_EQ(t.gun->offset, c.offset);
    }
    // Sight and base at the same x (straight up): nothing changes.
    pravo.transform().setPosition({0, 20, 0});
    frames(2);
    EXPECT_NEAR(t.object->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(t.gun->offset, -80.0f);
}

TEST_F(SoldierTest, FlashlightInTheLaboratoriesWhileAliveAndNeverWithoutNight) {
    GameObject& p = player({500, 0, 0});
    GameObject& lamp = scene().createObject("Lamp");
    lamp.setActive(false);
    Trooper t = soldier("EnemyMilitary", {0, 0, 0});
    t.soldier->fonarik = Ref<GameObject>(&lamp);
    frames(2);
    EXPECT_FALSE(t.soldier->isfonarikvklyuchen);  // open world, no day-and-night object: never night
    playerOf(p).laboratories = true;
    frames(1);
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_TRUE(t.soldier->isfonarikvklyuchen);
    t.soldier->health = 0;
    frames(1);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_FALSE(t.soldier->isfonarikvklyuchen);
}

}  // namespace
}  // namespace pustosh::test
