// What a fight shows: every loss of health to a round or a bite makes exactly one flash, one
// spray of blood and one burst of sparks on whoever lost it (a soldier, a mutant, the player), the
// player's hurts light the screen's edge on the side they came from, the last of a body's health
// makes one death burst, and none of it draws from the game's random generator or adds objects.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "npc/mutant.hpp"
#include "npc/soldier.hpp"
#include "platform/render/fx.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/hit_feedback.hpp"

namespace pustosh::test {
namespace {

constexpr float kGround = 1.05f;  // the characters' origin above the ground

enum class Target { Soldier, Zombie, Player };

class HitFeedback : public EngineTest {
  protected:
    void loadWith(Target t) {
        nlohmann::json objects = nlohmann::json::array();
        for (float x : {-10.0f, 10.0f})
            objects.push_back({{"template", "ground"}, {"name", "G" + std::to_string(static_cast<int>(x))}, {"position", {x, 0}}});
        if (t == Target::Soldier)
            objects.push_back({{"template", "npc/soldier_bandit"}, {"name", "T"}, {"position", {0, kGround}}});
        else if (t == Target::Zombie)
            objects.push_back({{"template", "mutants/zombie"}, {"name", "T"}, {"position", {0, kGround}}});
        else
            objects.push_back({{"template", "player_rig"}, {"name", "PlayerRig"}, {"position", {0, 0}},
                               {"override", {{"Player:Player.mainworld", true}}}});
        load({{"objects", objects}});
        // Nobody fires back or walks off: only the test's rounds fly.
        if (t == Target::Soldier) {
            scene().find("T")->getComponent<Soldier>()->enemygun.reset();
            scene().find("T/Sight")->setActive(false);
        }
    }
    double health(Target t) {
        if (t == Target::Soldier) return scene().find("T")->getComponent<Soldier>()->health;
        if (t == Target::Player) return scene().findWithTag("Player")->getComponent<Player>()->Healthfill;
        return dynamic_cast<MutantBody*>(scene().find("T/Body")->getComponent("Mutant"))->health;
    }
    void hold(Target t) {
        if (t != Target::Zombie) return;
        scene().find("T")->transform().setPosition({0.0f, 0.0f, 0.0f});
        scene().find("T/Body")->transform().setPosition({0.0f, kGround, 0.0f});
    }
    // A round of `templ` from 3 units to the left, flying right at chest height.
    void fire(const char* templ) {
        auto t = engine->data().templ(templ);
        scene().instantiate(*t, {-3.0f, kGround + 0.3f, 0.0f}, glm::angleAxis(glm::radians(-90.0f), glm::vec3{0, 0, 1}));
    }
};

TEST_F(HitFeedback, EveryLossOfHealthToARoundShowsOnceOnWhoeverLostIt) {
    struct Case {
        Target target;
        const char* round;
        std::string_view blood;
    };
    const Case cases[] = {
        {Target::Soldier, "weapons/bullet9", feedback::kBloodEffect},
        {Target::Zombie, "weapons/bullet9", feedback::kMutantBloodEffect},
        {Target::Player, "weapons/bullet545", feedback::kBloodEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        loadWith(c.target);
        hold(c.target);
        const Fx& fx = Fx::of(scene());
        int losses = 0;
        double was = health(c.target);
        for (int shot = 0; shot < 3; ++shot) {
            fire(c.round);
            for (int i = 0; i < 40; ++i) {
                frames(1);
                hold(c.target);
                const double now = health(c.target);
                if (now < was) ++losses;
                was = now;
            }
        }
        ASSERT_EQ(losses, 3) << "each of three rounds should land once";
        EXPECT_EQ(fx.bursts(c.blood), losses);
        EXPECT_EQ(fx.bursts(feedback::kSparksEffect), losses);
        EXPECT_EQ(fx.bursts(feedback::kDeathEffect), 0) << "still alive";
        EXPECT_GT(fx.flashes(), 0);
        if (c.target == Target::Player) {
            // Hurt from the left: every marker made points left.
            int markers = 0;
            for (const Fx::Marker& m : fx.markers())
                if (m.at >= 0.0) {
                    ++markers;
                    EXPECT_LT(m.dir.x, -0.9f);
                }
            EXPECT_EQ(markers, 3);
        }
    }
}

TEST_F(HitFeedback, TheLastOfABodysHealthMakesOneDeathBurstAndDeadBodiesNoMore) {
    loadWith(Target::Soldier);
    scene().find("T")->getComponent<Soldier>()->health = 30;  // one 9 mm round kills
    for (int shot = 0; shot < 2; ++shot) {
        fire("weapons/bullet9");
        frames(40);
    }
    EXPECT_LE(health(Target::Soldier), 0.0);
    EXPECT_EQ(Fx::of(scene()).bursts(feedback::kDeathEffect), 1);
}

TEST_F(HitFeedback, FeedbackNeitherDrawsFromTheGamesGeneratorNorAddsObjects) {
    loadWith(Target::Soldier);
    frames(2);
    GameObject& body = *scene().find("T");
    const Random before = engine->random();
    const size_t objects = scene().objectCount();
    feedback::hit(body, {0.0f, 1.0f}, {1.0f, 0.0f});
    feedback::death(body, {0.0f, 1.0f});
    feedback::shellCase(*scene().find("T/Gun"), {0.5f, 1.2f}, {1.0f, 0.0f});
    feedback::sound(scene(), "impact", {40.0f, 0.0f}, 1.0f);
    frames(1);
    Random after = engine->random();
    Random expected = before;
    EXPECT_EQ(after.next(), expected.next()) << "the game's generator moved";
    EXPECT_EQ(scene().objectCount(), objects);
    EXPECT_GT(Fx::of(scene()).particleCount(), 0);
}

}  // namespace
}  // namespace pustosh::test
