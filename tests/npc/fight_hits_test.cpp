// Shots land across the whole engagement distance, with the shipped templates on flat ground.
// A soldier's round leaves 10 degrees above its aim line and the gun aims at the target's origin;
// the player fires along the aim joystick. Whoever shoots (the player or a soldier of any faction)
// and whatever is shot at (a soldier, each mutant kind, the player), a target standing 1.5, 4, 8
// or 12 units away on either side is hit within a few seconds. And no round ever hurts the one
// who fired it: a soldier firing both ways at two targets loses nothing.
#include <gtest/gtest.h>

#include <string>

#include "npc/markers.hpp"
#include "npc/mutant.hpp"
#include "npc/soldier.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/shot_regulator.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

constexpr float kGround = 1.05f;  // the characters' origin above the ground
const char* const kFactions[] = {"bandit", "cs", "freedom", "duty", "military", "merc"};

enum class Target { Soldier, Zombie, Boar, Bloodsucker, Player };
const Target kTargets[] = {Target::Soldier, Target::Zombie, Target::Boar, Target::Bloodsucker, Target::Player};

const char* targetName(Target t) {
    switch (t) {
        case Target::Soldier: return "soldier";
        case Target::Zombie: return "zombie";
        case Target::Boar: return "boar";
        case Target::Bloodsucker: return "bloodsucker";
        case Target::Player: return "player";
    }
    return "";
}

class FightHits : public EngineTest {
  protected:
    static nlohmann::json ground() {
        nlohmann::json g = nlohmann::json::array();
        for (float x : {-50.0f, -30.0f, -10.0f, 10.0f, 30.0f, 50.0f})
            g.push_back({{"template", "ground"}, {"name", "G" + std::to_string(static_cast<int>(x))}, {"position", {x, 0}}});
        return g;
    }
    static nlohmann::json playerRig(float x) {
        return {{"template", "player_rig"},
                {"name", "PlayerRig"},
                {"position", {x, 0}},
                {"override", {{"Player:Player.mainworld", true}}}};
    }
    static nlohmann::json soldier(const std::string& faction, const std::string& name, float x) {
        return {{"template", "npc/soldier_" + faction}, {"name", name}, {"position", {x, kGround}}};
    }
    static nlohmann::json mutant(Target t, float x) {
        const char* templ = t == Target::Zombie ? "mutants/zombie" : t == Target::Boar ? "mutants/boar" : "mutants/bloodsucker";
        return {{"template", templ}, {"name", "T"}, {"position", {x, kGround}}};
    }
    // A faction other than the shooter's for a soldier target.
    static std::string otherFaction(const std::string& shooter) { return shooter == "duty" ? "freedom" : "duty"; }

    // The target's health, on its own scale; NaN-free: a missing target reads as 0.
    double health(Target t) {
        switch (t) {
            case Target::Soldier: return scene().find("T")->getComponent<Soldier>()->health;
            case Target::Player: return scene().findWithTag("Player")->getComponent<Player>()->Healthfill;
            default: {
                GameObject* body = scene().find("T/Body");
                for (const char* cls : {"Mutant", "Kaban", "krovosos"})
                    if (auto* m = dynamic_cast<MutantBody*>(body->getComponent(cls))) return m->health;
                return 0.0;
            }
        }
    }
    // Mutants stand still where they are put (they would walk off after the player).
    void holdMutant(Target t, float x) {
        if (t == Target::Soldier || t == Target::Player) return;
        scene().find("T")->transform().setPosition({x, 0.0f, 0.0f});
        scene().find("T/Body")->transform().setPosition({x, kGround, 0.0f});
    }
    // The player fires along the aim joystick, pushed level toward `side`.
    void playerFires(float side) {
        GameObject* player = scene().findWithTag("Player");
        reflect::callOperation(*player->getComponent("WeaponChange"), "RestoreLoadout");
        scene().find("PlayerRig/HUD/AimJoystick")->getComponent<Joystick>()->setAxes(side, 0.0f);
        scene().find("PlayerRig/HUD/WeaponHud/uishot")->getComponent<ShotRegulator>()->onDown();
    }
};

TEST_F(FightHits, EveryShooterHitsEveryTargetAcrossTheEngagementDistanceOnBothSides) {
    std::vector<std::string> shooters(std::begin(kFactions), std::end(kFactions));
    shooters.push_back("player");
    const float distances[] = {1.5f, 4.0f, 8.0f, 12.0f};
    for (const std::string& shooter : shooters)
        for (Target target : kTargets) {
            if (shooter == "player" && target == Target::Player) continue;
            for (float d : distances)
                for (float side : {-1.0f, 1.0f}) {
                    const float x = side * d;
                    SCOPED_TRACE(shooter + " at 0 shoots the " + targetName(target) + " at x " + std::to_string(x));
                    reflect::Registry::instance().resetStatics();
                    PlayerDispatch::faction = 0;  // a neutral player: every faction fires at it
                    nlohmann::json objects = ground();
                    if (shooter == "player")
                        objects.push_back(playerRig(0.0f));
                    else
                        objects.push_back(soldier(shooter, "S", 0.0f));
                    if (target == Target::Soldier)
                        objects.push_back(soldier(shooter == "player" ? "bandit" : otherFaction(shooter), "T", x));
                    else if (target == Target::Player)
                        objects.push_back(playerRig(x));
                    else
                        objects.push_back(mutant(target, x));
                    load({{"objects", objects}});
                    if (shooter == "player") playerFires(side);
                    holdMutant(target, x);
                    // Rounds landing in three seconds, counted as the frames in which the target
                    // lost health. Not only the first: a soldier's first shot leaves before it has
                    // turned and taken its lift.
                    int hits = 0;
                    double was = health(target);
                    for (int i = 0; i < 150 && hits < 3; ++i) {
                        frames(1);
                        holdMutant(target, x);
                        const double now = health(target);
                        if (now < was) ++hits;
                        was = now;
                    }
                    EXPECT_GE(hits, 3) << "rounds fly past the target; " << hits << " hits, health " << health(target);
                }
        }
}

TEST_F(FightHits, ASoldierFiringBothWaysAtTwoTargetsLosesNoHealth) {
    const float distances[] = {1.5f, 4.0f, 8.0f};
    for (const std::string shooter : kFactions)
        for (float d : distances) {
            SCOPED_TRACE(shooter + " between two targets " + std::to_string(d) + " away");
            reflect::Registry::instance().resetStatics();
            nlohmann::json objects = ground();
            objects.push_back(soldier(shooter, "S", 0.0f));
            objects.push_back(soldier(otherFaction(shooter), "Left", -d));
            objects.push_back(soldier(shooter == "bandit" ? "cs" : "bandit", "Right", d));
            load({{"objects", objects}});
            // The targets cannot fire back: only the shooter's own rounds fly.
            for (const char* t : {"Left", "Right"}) {
                scene().find(t)->getComponent<Soldier>()->enemygun.reset();
                scene().find(std::string(t) + "/Sight")->setActive(false);
            }
            Soldier* s = scene().find("S")->getComponent<Soldier>();
            const int full = s->health;
            Soldier* left = scene().find("Left")->getComponent<Soldier>();
            Soldier* right = scene().find("Right")->getComponent<Soldier>();
            seconds(4.0f);
            EXPECT_EQ(s->health, full) << "its own rounds hurt it";
            // It fired: the targets took its rounds (at the longer distances mostly the one it
            // aims at last in a frame, whose side it then faces).
            EXPECT_LT(left->health + right->health, 2 * full) << "it never hit";
        }
}

}  // namespace
}  // namespace pustosh::test
