// The music of a place: the zone's calm loop where the player stands, the combat loop while a
// mutant, a hostile soldier or a bullet is near and for the hold time after, and bad loop names
// refused at load.
#include <gtest/gtest.h>

#include "factions/fractions.hpp"
#include "support/engine_fixture.hpp"
#include "world/ambience.hpp"

namespace pustosh::test {
namespace {

TEST(CombatSenseRule, StartsAtOnceAndEndsAfterTheHold) {
    CombatSense s;
    s.hold = 2.0f;
    EXPECT_FALSE(s.update(0.5f, false));
    EXPECT_TRUE(s.update(0.5f, true));
    EXPECT_TRUE(s.update(1.5f, false));
    EXPECT_TRUE(s.update(0.25f, true)) << "a new threat restarts the hold";
    EXPECT_TRUE(s.update(1.9f, false));
    EXPECT_FALSE(s.update(0.2f, false));
}

class AmbienceTest : public EngineTest {
  protected:
    Ambience* amb = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        load(nlohmann::json::parse(R"({"objects": [
            {"name": "Music", "components": [{"type": "Ambience", "calm": "amb_menu", "combat": "combat", "hold": 2.5}],
             "children": [
               {"name": "Bolota", "components": [{"type": "AmbientZone", "from": 0, "to": 120, "calm": "amb_bolota"}]},
               {"name": "Kordon", "components": [{"type": "AmbientZone", "from": 120, "to": 240, "calm": "amb_kordon"}]}]},
            {"name": "Hero", "tag": "Player", "position": [10, 0],
             "components": [{"type": "Fractions", "military": -30, "duty": 5}]},
            {"name": "Beast", "tag": "Mutant", "position": [80, 0]},
            {"name": "Guard", "tag": "Duty", "position": [140, 0]},
            {"name": "Patrol", "tag": "Military", "position": [230, 0]},
            {"name": "Shot", "tag": "545bullet", "position": [500, 0]}
        ]})"));
        amb = scene().find("Music")->getComponent<Ambience>();
        player = scene().find("Hero");
    }
    void at(const char* name, float x) { scene().find(name)->transform().setPosition({x, 0, 0}); }
};

TEST_F(AmbienceTest, ZoneLoopsAndTheCombatSwitch) {
    // Where the player stands, what is near, and what must be playing a second later.
    struct Step {
        float player;
        const char* move;  // an object moved next to the player, or null
        bool combat;
        const char* loop;
    };
    const Step steps[] = {
        {10, nullptr, false, "amb_bolota"},  {130, nullptr, false, "amb_kordon"},  // next zone
        {139, "Guard", false, "amb_kordon"},  // a Duty man, friendly: calm
        {300, nullptr, false, "amb_menu"},    // outside every zone: the default
        {222, nullptr, true, "combat"},       // 8 units from a military patrol (hostile)
        {150, nullptr, true, "combat"},       // walked away: the hold keeps the fight music
        {150, nullptr, true, "combat"},      {150, nullptr, false, "amb_kordon"},  // hold over
        {60, "Beast", true, "combat"},  // a mutant always means a fight
        {40, nullptr, true, "combat"},       {40, nullptr, true, "combat"},
        {40, nullptr, false, "amb_bolota"},  {40, "Shot", true, "combat"},  // a bullet flying past
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.player));
        at("Hero", s.player);
        if (s.move) at(s.move, s.player + 3);
        seconds(1.0f);
        if (s.move) at(s.move, 1000);
        EXPECT_EQ(amb->inCombat(), s.combat);
        EXPECT_EQ(amb->playing(), s.loop);
    }
    EXPECT_EQ(amb->loopFor(500, false), "amb_menu");
    EXPECT_EQ(amb->loopFor(5, true), "combat");
    // Friendly again with the military: their patrol means nothing.
    player->getComponent<Fractions>()->military = 10;
    at("Hero", 226);
    seconds(4.0f);
    EXPECT_FALSE(amb->inCombat());
}

TEST_F(AmbienceTest, UnknownLoopsAreLoadErrors) {
    for (const char* doc :
         {R"({"objects": [{"name": "M", "components": [{"type": "Ambience", "calm": "polka"}]}]})",
          R"({"objects": [{"name": "Z", "components": [{"type": "AmbientZone", "combat": "waltz"}]}]})"}) {
        try {
            load(nlohmann::json::parse(doc));
            ADD_FAILURE() << doc;
        } catch (const reflect::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("no sound clip"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pustosh::test
