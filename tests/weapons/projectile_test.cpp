// Projectile contacts on a small physics scene: a Bullet passes colliders of unlisted tags and
// is stopped by the listed ones; an enemy projectile hurts the player once per entry and flies on.
#include <fstream>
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
