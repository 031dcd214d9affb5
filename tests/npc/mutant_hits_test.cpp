// Soldiers against mutants, with the shipped templates. A soldier's shot leaves 10 degrees above
// its aim line and the gun aims at the mutant's origin, so a mutant is hit only if its hit area
// reaches high enough above the origin: a soldier of each faction kills each mutant kind standing
// on either side of it anywhere inside its sight. Every shot near level that passes a mutant
// between its origin and 1.5 above hits it, and the zombie's two hit areas never both take one
// projectile: a shot deals its calibre's damage once or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "npc/markers.hpp"
#include "npc/mutant.hpp"
#include "npc/soldier.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

constexpr float kGround = 1.05f;  // the characters' origin above the ground

struct MutantKindCase {
    const char* templ;
    const char* cls;
};
constexpr MutantKindCase kMutants[] = {
    {"mutants/zombie", "Mutant"},
    {"mutants/boar", "Kaban"},
    {"mutants/bloodsucker", "krovosos"},
};

class MutantHitsTest : public EngineTest {
  protected:
    // A mutant at x `at`, the player 60 units beyond it (out of every reach, so a soldier stays
    // calm and the mutant keeps to its home point) and, unless `soldier` is empty, the soldier of
    // that faction at x 0.
    MutantBody& fight(const std::string& soldier, const MutantKindCase& m, float at) {
        reflect::Registry::instance().resetStatics();
        const float playerX = at + (at > 0 ? 60.0f : -60.0f);
        nlohmann::json objects = {
            {{"name", "Player"},
             {"tag", "Player"},
             {"position", {playerX, kGround}},
             {"components", {{{"type", "Player"}}, {{"type", "Fractions"}}, {{"type", "joinfactions"}}}}},
            {{"template", m.templ}, {"name", "M"}, {"position", {at, kGround}}}};
        if (!soldier.empty())
            objects.push_back(
                {{"template", "npc/soldier_" + soldier}, {"name", "Soldier"}, {"position", {0.0f, kGround}}});
        load({{"objects", objects}});
        return *dynamic_cast<MutantBody*>(scene().find("M/Body")->getComponent(m.cls));
    }

    // A projectile of `templ` whose tip is at `from`, flying at `heading` degrees from +x.
    void fire(const char* templ, glm::vec2 from, float heading) {
        scene().instantiate(*engine->data().templ(templ), {from, 0.0f},
                            Transform::eulerToQuat({0.0f, 0.0f, heading - 90.0f}));
    }
};

TEST_F(MutantHitsTest, EverySoldierKillsEveryMutantKindInsideItsSight) {
    const char* factions[] = {"bandit", "cs", "freedom", "duty", "military", "merc"};
    const float distances[] = {1.5f, 3.0f, 6.0f, 9.0f};  // the sight reaches 9
    for (const char* faction : factions)
        for (const MutantKindCase& m : kMutants)
            for (float d : distances)
                for (float side : {-1.0f, 1.0f}) {
                    const float at = side * d;
                    SCOPED_TRACE(std::string(faction) + " vs " + m.cls + " at x " + std::to_string(at));
                    MutantBody& mutant = fight(faction, m, at);
                    auto* soldier = scene().find("Soldier")->getComponent<Soldier>();
                    const IsDead* dead = scene().find("M/Body")->getComponent<IsDead>();
                    const int full = mutant.health;
                    for (int i = 0; i < 500 && !dead->dead; ++i) frames(1);  // 10 seconds at most
                    EXPECT_TRUE(dead->dead) << "health " << mutant.health << " of " << full;
                    EXPECT_LE(mutant.health, 0);
                    EXPECT_EQ(soldier->health, 240) << "nothing hit the soldier";
                    EXPECT_NEAR(mutant.gameObject().transform().position().y, kGround, 1e-4f)
                        << "the mutant stands on the ground";
                }
}

TEST_F(MutantHitsTest, AProjectileNearLevelHurtsAMutantOnceOrNotAtAll) {
    struct Calibre {
        const char* templ;
        int damage[3];  // zombie, boar, bloodsucker
    };
    // The soldiers' calibres (0.12 thick) and the 0.14-thick machine-gun round.
    const Calibre calibres[] = {
        {"weapons/bullet545", {40, 40, 40}},
        {"weapons/bullet556", {45, 45, 45}},
        {"weapons/bullet939", {50, 50, 50}},
        {"weapons/bullet762bb", {420, 420, 420}},
    };
    for (size_t k = 0; k < std::size(kMutants); ++k) {
        MutantBody& mutant = fight("", kMutants[k], 0.0f);
        frames(2);
        const glm::vec2 at(mutant.gameObject().transform().position());
        for (const Calibre& c : calibres)
            for (float side : {-1.0f, 1.0f})
                for (float slope : {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f})
                    for (float h = -1.2f; h <= 1.9f; h += 0.05f) {
                        // Passes the mutant's middle at height h above its origin.
                        const float run = 3.0f;
                        const float rise = run * std::tan(glm::radians(slope));
                        const glm::vec2 from(at.x - side * run, at.y + h - rise);
                        SCOPED_TRACE(std::string(kMutants[k].cls) + " " + c.templ + " slope " +
                                     std::to_string(slope) + " side " + std::to_string(side) + " height " +
                                     std::to_string(h));
                        mutant.health = 100000;
                        fire(c.templ, from, side > 0 ? slope : 180.0f - slope);
                        frames(8);
                        const int lost = 100000 - mutant.health;
                        EXPECT_TRUE(lost == 0 || lost == c.damage[k]) << "lost " << lost;
                        // Where soldiers' shots pass (up to 10 units away) it is always hit.
                        if (h >= 0.0f && h <= 1.5f) {
                            EXPECT_EQ(lost, c.damage[k]);
                        }
                    }
    }
}

}  // namespace
}  // namespace pustosh::test
