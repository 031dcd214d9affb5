// The soldiers' gun: nearest-object searches, aiming and mirroring, and the cooldown that only
// runs while someone asks the gun to fire.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "npc/npc_shot.hpp"
#include "npc/npc_world.hpp"
#include "platform/reflect/registry.hpp"

namespace pustosh::test {
namespace {

class EnemyAKTest : public NpcTest {
  protected:
    EnemyAK* bareGun(glm::vec3 at = {}) {
        EnemyAK* ak = gun(nullptr, 0.3f);
        ak->transform().setPosition(at);
        scene().bringToLife(ak->gameObject());
        return ak;
    }
};

TEST_F(EnemyAKTest, NearestIsTheFirstOfEqualsAndIsKeptWhenTheLastOfItsTagGoes) {
    EnemyAK* gun = bareGun();
    GameObject& far = tagged("far", "Duty", {9, 0, 0});
    GameObject& first = tagged("first", "Duty", {0, 5, 0});
    GameObject& second = tagged("second", "Duty", {5, 0, 0});
    (void)far;
    EXPECT_EQ(gun->FindClosest(Side::Duty), &first);  // first and second tie at 5: the earlier wins
    // z counts in the distance: lifting the first makes the second nearer.
    first.transform().setPosition({0, 5, 1});
    EXPECT_EQ(gun->FindClosest(Side::Duty), &second);

    // Deactivated objects leave the search; the held one stays while the tag is empty.
    far.setActive(false);
    first.setActive(false);
    second.setActive(false);
    EXPECT_EQ(gun->FindClosest(Side::Duty), &second);
    // Aiming at it still works while it exists; once removed the held handle is empty and aiming
    // leaves the gun as it was.
    gun->EnemyCelSide(Side::Duty);
    const glm::quat aimed = gun->transform().rotation();
    scene().destroy(&second);
    frames(1);
    EXPECT_EQ(gun->closest[sideIndex(Side::Duty)].get(), nullptr);
    gun->EnemyCelSide(Side::Duty);
    EXPECT_EQ(gun->transform().rotation(), aimed);
    // A side never seen: aiming does nothing.
    gun->EnemyCelSide(Side::Merc);
    EXPECT_EQ(gun->transform().rotation(), aimed);
}

TEST_F(EnemyAKTest, AimTurnsByTheAngleAndOffsetAndMirrorsOnlyTheLeftHalf) {
    struct Case {
        glm::vec3 target;
        float angle;  // degrees
        float scaleX;
    } cases[] = {
        {{0, 10, 0}, 90.0f, 2.0f}, {{0, -10, 0}, -90.0f, 2.0f},   {{-10, 0, 0}, 180.0f, -2.0f},
        {{10, 0, 0}, 0.0f, 2.0f},  {{-10, 10, 0}, 135.0f, -2.0f},
    };
    EnemyAK* gun = bareGun({3, 4, 0});
    gun->razmer = 2.0f;
    gun->offset = -80.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        gun->aimAt(glm::vec3(3, 4, 0) + c.target);
        const glm::quat expected = Transform::eulerToQuat({0, 0, c.angle - 80.0f});
        EXPECT_NEAR(std::abs(glm::dot(gun->transform().rotation(), expected)), 1.0f, 1e-5f);
        EXPECT_EQ(gun->transform().localScale(), glm::vec3(c.scaleX, 2.0f, 1.0f));
    }
    // The projectile leaves along the gun's up: 10 degrees counter-clockwise of the line with -80.
    gun->aimAt({13, 4, 0});
    const glm::vec3 up = gun->transform().up();
    EXPECT_NEAR(std::atan2(up.y, up.x) * 57.29578f, 10.0f, 1e-3f);
}

TEST_F(EnemyAKTest, CooldownRunsOnlyInsideShotAndTwiceAsFastWhenAskedTwice) {
    struct Case {
        int asksPerFrame;
        int framesBetweenShots;
    } cases[] = {{1, 11}, {2, 6}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asksPerFrame);
        EnemyAK* gun = bareGun();
        gun->startTimeBtwShots = 0.19f;  // 9.5 frames of 0.02 s: clear of rounding
        gun->timeBtwShots = 0.0f;
        auto* shots = gun->akshot.get();
        // Nobody asks: no cooling.
        gun->timeBtwShots = 0.1f;
        frames(20);
        EXPECT_FLOAT_EQ(gun->timeBtwShots, 0.1f);
        gun->timeBtwShots = 0.0f;
        frames(1);
        gun->Shot();  // fires at once (countdown at 0)
        ASSERT_EQ(shots->plays(), 1);
        int framesRun = 0;
        while (shots->plays() == 1 && framesRun < 100) {
            frames(1);
            ++framesRun;
            for (int i = 0; i < c.asksPerFrame && shots->plays() == 1; ++i) gun->Shot();
        }
        EXPECT_EQ(framesRun, c.framesBetweenShots);
        scene().destroy(&gun->gameObject());
        frames(1);
    }
}

TEST_F(EnemyAKTest, ShotCreatesTheProjectileAndFlashAtTheirPointsWithTheGunsRotation) {
    EnemyAK* gun = bareGun({2, 1, 0});
    GameObject& point = scene().createObject("ShotPoint", &gun->gameObject());
    point.transform().setLocalPosition({0, 1, 0});
    scene().bringToLife(point);
    gun->shotPoint = Ref<GameObject>(&point);
    gun->fireballPoint = Ref<GameObject>(&point);
    gun->bullet = engine->data().templ("weapons/bullet545");
    gun->fireball = engine->data().templ("weapons/muzzle_flash");
    gun->aimAt({2, 10, 0});  // straight up: rotation 90 - 90
    const size_t before = scene().objectCount();
    gun->Shot();
    EXPECT_GT(scene().objectCount(), before);
    const auto& bullets = scene().findAllWithTag("545bullet");
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_NEAR(bullets[0]->transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(bullets[0]->transform().rotation(), gun->transform().rotation())), 1.0f,
                1e-5f);
}

// Each trigger shooter fires at exactly the tags of its row; nobody fires at the player.
TEST_F(EnemyAKTest, TriggerShootersFireAtTheirOwnTagsOnly) {
    const char* all[] = {"MilitaryCheck", "CSCheck", "BanditCheck", "FreedomCheck", "DutyCheck",
                         "MercCheck",     "Mutant",  "Player",      "Bandit",       "Zemlya"};
    for (const NpcShotKind& k : kNpcShotKinds) {
        SCOPED_TRACE(k.className);
        NpcShot shooter(k);
        int fires = 0;
        for (const char* tag : all) {
            const bool listed = std::find_if(k.tags.begin(), k.tags.end(), [&](const char* t) {
                                    return t && std::string_view(t) == tag;
                                }) != k.tags.end();
            const bool fired = shooter.firesAt(TagTable::instance().intern(tag));
            EXPECT_EQ(fired, listed) << tag;
            fires += fired;
        }
        EXPECT_EQ(fires, std::string_view(k.className).starts_with("NPCShot") ? 5 : 6);
    }
}

// A trigger shooter held by a soldier's sight area fires the gun at each physics step while a
// check area of another faction stays inside; EnemyDistanceAK drives the first "WeaponEnemy" gun.
TEST_F(EnemyAKTest, TriggerAreasFireAtEachStepWhileTheBodyStays) {
    EnemyAK* gun = bareGun({0, 0, 0});
    gun->startTimeBtwShots = 0.0f;
    GameObject& sight = scene().createObject("Sight");
    auto* shooter = static_cast<NpcShot*>(sight.addComponent("PulikShotBand"));
    shooter->gun = Ref<GameObject>(&gun->gameObject());
    auto* area = static_cast<CircleCollider2D*>(sight.addComponent("CircleCollider2D"));
    area->setTrigger(true);
    area->setRadius(5.0f);
    scene().bringToLife(sight);

    GameObject& enemy = scene().createObject("Check");
    enemy.setTag("DutyCheck");
    enemy.transform().setPosition({1, 0, 0});
    auto* rb = static_cast<Rigidbody2D*>(enemy.addComponent("Rigidbody2D"));
    rb->setBodyType(BodyType::Kinematic);
    static_cast<CircleCollider2D*>(enemy.addComponent("CircleCollider2D"))->setTrigger(true);
    scene().bringToLife(enemy);
    frames(6);  // enter on the first step, then one stay per step
    EXPECT_EQ(gun->akshot->plays(), 5);

    // The same area does not react to its own faction's check tag or to the player.
    enemy.setTag("BanditCheck");
    frames(3);
    EXPECT_EQ(gun->akshot->plays(), 5);

    // Handed another gun, the area fires that one; with its gun removed, none.
    EnemyAK* other = bareGun({0, 0, 0});
    other->startTimeBtwShots = 0.0f;
    shooter->gun = Ref<GameObject>(&other->gameObject());
    enemy.setTag("DutyCheck");
    frames(3);
    EXPECT_EQ(other->akshot->plays(), 3);
    EXPECT_EQ(gun->akshot->plays(), 5);
    scene().destroy(&other->gameObject());
    frames(3);
    EXPECT_EQ(gun->akshot->plays(), 5);
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

// EnemyDistanceAK drives the first gun tagged "WeaponEnemy" in the scene, whichever area the
// player is in; the second one never fires.
TEST_F(EnemyAKTest, DistanceAreasFireOnlyTheFirstWeaponEnemy) {
    EnemyAK* first = bareGun({-20, 0, 0});
    EnemyAK* second = bareGun({20, 0, 0});
    first->gameObject().setTag("WeaponEnemy");
    second->gameObject().setTag("WeaponEnemy");
    first->startTimeBtwShots = second->startTimeBtwShots = 0.0f;
    for (float x : {0.0f, 18.0f}) {
        GameObject& area = scene().createObject("Area");
        area.transform().setPosition({x, 0, 0});
        area.addComponent("EnemyDistanceAK");
        static_cast<CircleCollider2D*>(area.addComponent("CircleCollider2D"))->setTrigger(true);
        scene().bringToLife(area);
    }
    GameObject& p = tagged("Player", "Player", {30, 0, 0});
    auto* rb = static_cast<Rigidbody2D*>(p.addComponent("Rigidbody2D"));
    rb->setBodyType(BodyType::Kinematic);
    static_cast<CircleCollider2D*>(p.addComponent("CircleCollider2D"))->setRadius(0.3f);
    frames(3);
    EXPECT_EQ(first->akshot->plays() + second->akshot->plays(), 0);  // outside both areas
    p.transform().setPosition({18, 0, 0});
    frames(4);  // enter, then three stays
    EXPECT_EQ(first->akshot->plays(), 3);
    EXPECT_EQ(second->akshot->plays(), 0);
    // The first gun turned toward the player (to its right).
    EXPECT_EQ(first->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Aims held for a run of cooling and firing shots leave the gun, its muzzle and every round fired
// exactly as aims written at once: the same bits, whatever the points (not finite ones too), the
// parent's turn and where the gun hangs.
TEST_F(EnemyAKTest, HeldAimsLeaveTheGunAsAimsWrittenAtOnce) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        char what;  // 'a' aim at p, 's' shot (fires at a countdown of 0), 'c' countdown to `p.x`
        glm::vec3 p{};
    };
    struct Case {
        const char* name;
        glm::vec3 parentEuler, gunAt;
        std::vector<Step> steps;
    } cases[] = {
        {"aims only", {0, 0, 0}, {-0.3f, 0.3f, 0}, {{'a', {5, 1, 0}}, {'a', {-4, 2, 0}}, {'a', {0.5f, -7, 0}}}},
        {"nothing", {0, 180, 0}, {-0.3f, 0.3f, 0}, {}},
        {"cooling then firing",
         {0, 180, 0},
         {-0.3f, 0.3f, 0},
         {{'c', {0.03f, 0, 0}},
          {'a', {5, 1, 0}},
          {'s'},
          {'a', {-4, 2, 0}},
          {'s'},
          {'a', {3, 9, 0}},
          {'s'},
          {'a', {-6, -1, 0}},
          {'s'},
          {'a', {7, 0, 0}}}},
        {"a point not a number",
         {0, 0, 0},
         {-0.3f, 0.3f, 0},
         {{'c', {0.05f, 0, 0}}, {'a', {5, 1, 0}}, {'s'}, {'a', {nan, 2, 0}}, {'s'}, {'a', {3, 9, 0}}, {'s'}}},
        {"an endless point",
         {0, 180, 0},
         {-0.0f, 0.3f, 0},
         {{'a', {inf, 1, 0}}, {'a', {-4, -inf, 0}}, {'s'}, {'a', {2, 2, 0}}}},
        {"the same point again", {0, 0, 0}, {0.2f, -0.0f, 0}, {{'a', {5, 1, 0}}, {'s'}, {'a', {5, 1, 0}}, {'s'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            glm::quat rotation, localRotation;
            glm::vec3 scale, position, muzzle;
            std::vector<std::pair<glm::vec3, glm::quat>> rounds;
        };
        auto run = [&](bool held) {
            GameObject& body = scene().createObject("Body");
            body.transform().setLocalPosition({3, 1, 0});
            body.transform().setLocalEulerAngles(c.parentEuler);
            scene().bringToLife(body);
            EnemyAK* gun = bareGun();
            gun->gameObject().setParent(&body);
            gun->transform().setLocalPosition(c.gunAt);
            gun->transform().setLocalEulerAngles({0, 0, 90});
            GameObject& point = scene().createObject("ShotPoint", &gun->gameObject());
            point.transform().setLocalPosition({-0.07f, 1.23f, 0});
            scene().bringToLife(point);
            gun->shotPoint = Ref<GameObject>(&point);
            gun->bullet = engine->data().templ("weapons/bullet545");
            gun->startTimeBtwShots = 0.0f;
            const size_t before = scene().findAllWithTag("545bullet").size();
            if (held) gun->holdAims();
            for (const Step& s : c.steps) {
                if (s.what == 'a') gun->aimAt(glm::vec3(3, 1, 0) + s.p);
                if (s.what == 's') gun->shoot(0.02f);
                if (s.what == 'c') gun->timeBtwShots = s.p.x;
            }
            if (held) gun->releaseAims();
            Outcome o{gun->transform().rotation(), gun->transform().localRotation(), gun->transform().localScale(),
                      gun->transform().position(), point.transform().position(), {}};
            const auto& rounds = scene().findAllWithTag("545bullet");
            for (size_t i = before; i < rounds.size(); ++i)
                o.rounds.emplace_back(rounds[i]->transform().position(), rounds[i]->transform().rotation());
            for (GameObject* r : rounds) scene().destroy(r);
            scene().destroy(&body);
            frames(1);
            return o;
        };
        const Outcome at = run(false), held = run(true);
        EXPECT_TRUE(sameBits(at.rotation, held.rotation));
        EXPECT_TRUE(sameBits(at.localRotation, held.localRotation));
        EXPECT_TRUE(sameBits(at.scale, held.scale));
        EXPECT_TRUE(sameBits(at.position, held.position));
        EXPECT_TRUE(sameBits(at.muzzle, held.muzzle));
        ASSERT_EQ(at.rounds.size(), held.rounds.size());
        for (size_t i = 0; i < at.rounds.size(); ++i) {
            EXPECT_TRUE(sameBits(at.rounds[i].first, held.rounds[i].first)) << i;
            EXPECT_TRUE(sameBits(at.rounds[i].second, held.rounds[i].second)) << i;
        }
    }
}

}  // namespace
}  // namespace pustosh::test
