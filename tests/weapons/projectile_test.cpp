// Projectile contacts on a small physics scene: a Bullet passes colliders of unlisted tags and
// is stopped by the listed ones; an enemy projectile hurts the player once per entry and flies on.
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/projectile.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// The older health record, for builds where the damage module is not there yet.
class StandInHealth : public Component {
public:
    float Healthfill = 1.0f;
};

class ProjectileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!reflect::Registry::instance().find("BoxCollider2D")) GTEST_SKIP() << "no physics colliders in this build";
        if (!reflect::Registry::instance().find("HP"))
            reflect::type<StandInHealth>("HP", "test").field("Healthfill", &StandInHealth::Healthfill);
        declareTags({"Bandit", "Mutant", "Military", "CS", "Freedom", "Duty", "Merc", "Bread"});
    }

    // The fixture with the projectile's class and the post's tag filled in.
    GameObject* launch(const std::string& projectile, const std::string& postTag, float speed) {
        std::ifstream in(std::string(PUSTOSH_FIXTURES_DIR) + "/weapons/contacts.json");
        json doc = json::parse(in, nullptr, true, true);
        auto& objects = doc["objects"];
        objects[0]["components"].push_back({{"type", projectile}, {"speed", speed}, {"lifetime", 5.0}});
        objects[1]["tag"] = postTag;
        if (postTag == "Player") objects[1]["components"].push_back({{"type", "HP"}});
        load(doc, "weapons/contacts.json");
        return scene().find("Shot");
    }
    float health() {
        Component* hp = scene().find("Post")->getComponent("HP");
        return reflect::getField(*hp, "Healthfill").get<float>();
    }
};

// A shot's flight lands on exactly the bits a plain move along its up direction gives (world
// position plus the step), for a root and under a parent, from places with negative zeros, huge
// values, turned and mirrored.
TEST_F(ProjectileTest, FlightMatchesAPlainMoveBitForBit) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec3 position;
        float angle;
        glm::vec3 scale;
        bool child;
        float speed;
    };
    const Case cases[] = {
        {"negative zeros", {-0.0f, -0.0f, -0.0f}, 0.0f, {1, 1, 1}, false, 37.0f},
        {"negative zeros, flying backwards", {-0.0f, -0.0f, -0.0f}, 0.0f, {1, 1, 1}, false, -37.0f},
        {"turned half round", {-0.0f, 3.0f, -0.0f}, 180.0f, {1, 1, 1}, false, 37.0f},
        {"huge", {3.0e37f, -7.5f, 0.0f}, 90.0f, {1, 1, 1}, false, 37.0f},
        {"mirrored", {2.5f, -1.25f, 0.0f}, 33.0f, {-1, 1, 1}, false, 37.0f},
        {"under a parent", {-4.0f, 2.0f, 0.0f}, 270.0f, {1, 1, 1}, true, 37.0f},
        {"stretched without end", {-0.0f, 2.0f, -0.0f}, 45.0f, {kInf, -kInf, 1}, false, 37.0f},
        {"scale not a number", {-1.5f, -0.0f, 0.0f}, 200.0f, {kNaN, 1, 0}, false, -37.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = c.child ? &scene().spawn("Holder") : nullptr;
        if (holder) holder->transform().setLocalPosition({1.5f, -0.5f, 0.0f});
        GameObject& shot = scene().createObject("Shot", holder);
        GameObject& mark = scene().createObject("Mark", holder);
        for (GameObject* o : {&shot, &mark}) {
            o->transform().setLocalPosition(c.position);
            o->transform().setLocalEulerAngles({0.0f, 0.0f, c.angle});
            o->transform().setLocalScale(c.scale);
        }
        auto* p = shot.addComponent<Bullet>();
        p->speed = c.speed;
        p->lifetime = 10.0f;
        scene().bringToLife(shot);
        scene().bringToLife(mark);
        for (int i = 0; i < 4; ++i) {  // the shot starts in the first frame and flies in it
            const glm::vec3 step = mark.transform().up() * (p->speed * 0.02f);
            mark.transform().translate(step);
            frames(1);
            const glm::vec3 a = shot.transform().localPosition(), b = mark.transform().localPosition();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "frame " << i << ": " << a.x << "," << a.y << " vs " << b.x
                                                         << "," << b.y;
        }
        scene().destroy(holder ? holder : &shot);
        if (!holder) scene().destroy(&mark);
        frames(1);
    }
}

TEST_F(ProjectileTest, BulletPassesUnlistedTagsAndStopsAtListedOnes) {
    struct Case {
        const char* tag;
        bool stops;
    };
    const Case cases[] = {{"Untagged", false}, {"Bread", false},   {"9bullet", false}, {"Finish", false},
                          {"Bandit", true},    {"Player", true},   {"Zemlya", true},   {"Mutant", true},
                          {"Military", true},  {"CS", true},       {"Freedom", true},  {"Duty", true},
                          {"Merc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Ref<GameObject> shot(launch("Bullet", c.tag, 5.0f));
        seconds(1.0f);  // 5 units: past the post
        if (c.stops) {
            EXPECT_FALSE(shot) << "removed at the post";
        } else {
            ASSERT_TRUE(shot);
            EXPECT_GT(shot->transform().position().x, 4.0f) << "flies on unchanged";
            EXPECT_NEAR(shot->transform().position().y, 0.0f, 1e-4);
        }
    }
}

TEST_F(ProjectileTest, EnemyProjectileHurtsThePlayerOncePerEntryAndFliesOn) {
    for (const EnemyBulletKind& k : kEnemyBullets) {
        SCOPED_TRACE(k.className);
        Ref<GameObject> shot(launch(k.className, "Player", 5.0f));
        seconds(1.0f);
        ASSERT_TRUE(shot) << "not removed by the contact";
        EXPECT_GT(shot->transform().position().x, 4.0f);
        EXPECT_FLOAT_EQ(health(), 1.0f - k.damage);
        seconds(0.5f);
        EXPECT_FLOAT_EQ(health(), 1.0f - k.damage) << "hurt once, not at every step inside";
    }
    // Other tags are ignored.
    Ref<GameObject> shot(launch("BulletEnemy", "Bandit", 5.0f));
    seconds(1.0f);
    EXPECT_TRUE(shot);
}

}  // namespace
}  // namespace pustosh::test
