// The suit selector on a player with all 175 suit parts, the six tier indicators, a drop point,
// the 25 pickups and their take buttons: creation by faction, wearing and dropping, death,
// pickups that vanish and the take buttons they show.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "items/armor_changer.hpp"
#include "items/armor_pickup.hpp"
#include "items/armor_table.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/template.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// The order matters: a suit's tier, cast to int, is used as an index here, and the field test
// expects the selector's first six fields in this order. Each name is both a selector field and
// the name of an indicator under Hud.
const char* const kTiers[] = {"white", "green", "blue", "purple", "orange", "red"};

// Builds the scene from the suit tables instead of listing it by hand, so a new row brings its
// parts, references and take button along. References are written as scene paths, which must match
// the object names created below.
json rig() {
    json selector = {{"type", "ArmorChanger"}, {"armorspawn", "Player/ArmorSpawn"}};
    json suits = json::array();
    for (const SuitRow& s : kSuits) {
        json parts = json::array();
        for (const char* p : kSuitPartFields) {
            parts.push_back({{"name", p}});
            // The field name is prefix plus part name, and the path repeats both: for prefix kn
            // and a part p, the field kn + p points to Player/Suits/kn/p.
            selector[std::string(s.prefix) + p] = std::string("Player/Suits/") + s.prefix + "/" + p;
        }
        suits.push_back({{"name", s.prefix}, {"children", parts}});
    }
    json hud = json::array();
    for (const char* t : kTiers) {
        hud.push_back({{"name", t}});
        selector[t] = std::string("Hud/") + t;
    }
    json buttons = json::array();
    // The tagged parent stays active and only its Take child starts hidden, so the tests can tell
    // a shown button from the initial state.
    for (const SuitRow& s : kSuits)
        buttons.push_back({{"name", s.buttonTag},
                           {"tag", s.buttonTag},
                           {"components", {{{"type", "ButtonSetActive"}, {"button", std::string("Buttons/") + s.buttonTag + "/Take"}}}},
                           {"children", {{{"name", "Take"}, {"active", false}}}}});
    // The player is turned by 180 degrees so that a pickup which copies its rotation differs from
    // one left unrotated. The turn also carries the drop point's local x of 1.5 to -1.5 in the
    // world, clear of the player's 0.6 wide box.
    return {{"objects",
             {{{"name", "Player"},
               {"tag", "Player"},
               {"layer", "Player"},
               {"rotation", json::array({0, 180, 0})},
               {"components",
                {{{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
                 {{"type", "BoxCollider2D"}, {"size", {0.6, 2}}},
                 selector,
                 {{"type", "Player"}, {"mainworld", true}}}},
               {"children", {{{"name", "Suits"}, {"children", suits}}, {{"name", "ArmorSpawn"}, {"position", {1.5, -0.5}}}}}},
              {{"name", "Hud"}, {"children", hud}},
              {{"name", "Buttons"}, {"children", buttons}}}}};
}

class ArmorChangerTest : public EngineTest {
protected:
    ArmorChanger* armor = nullptr;
    Player* player = nullptr;

    // Can be called repeatedly in one test: each call loads the rig afresh and replaces both
    // pointers, so anything fetched from the earlier rig must not be used afterwards.
    void makeRig(int faction) {
        PlayerDispatch::faction = faction;
        load(rig(), "armor_rig.json");
        GameObject* p = scene().find("Player");
        armor = p->getComponent<ArmorChanger>();
        player = p->getComponent<Player>();
        // Pickups made in code: the pickup class on a trigger box, far from the player.
        for (int i = 0; i < kSuitCount; ++i)
            armor->suits[static_cast<size_t>(i)].pickup = std::make_shared<const Template>(
                std::string("pickup_") + kSuits[i].prefix, "test",
                json{{"name", std::string("pickup_") + kSuits[i].prefix},
                     {"layer", "Trigger"},
                     {"components",
                      {{{"type", kSuits[i].pickupClass}}, {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {0.5, 0.5}}}}}});
        // The templates have to be set between loading and this frame, because creation may
        // already drop the KN and needs its pickup template for that.
        frames(1);  // creation
    }
    // Pickups lie at the top level of the scene, so only roots are searched. One already marked
    // for removal can still be among them and is left out, as it no longer counts as lying there.
    std::vector<SuitPickup*> pickups() {
        std::vector<SuitPickup*> out;
        for (GameObject* r : scene().roots())
            if (!r->pendingRemoval())
                if (auto* p = r->getComponent<SuitPickup>()) out.push_back(p);
        return out;
    }
    // Checks all 25 suits and not just the named one: exactly that suit has its flag set and all
    // its parts visible, and every other suit has neither. A null tier skips the indicators.
    void expectWorn(const char* code, const char* tier) {
        const int s = suitByCode(code);
        for (int i = 0; i < kSuitCount; ++i) {
            SCOPED_TRACE(kSuits[i].wear);
            EXPECT_EQ(armor->worn(i), i == s);
            for (const char* part : kSuitPartFields)
                EXPECT_EQ(scene().find(std::string("Player/Suits/") + kSuits[i].prefix + "/" + part)->activeSelf(), i == s)
                    << part;
        }
        if (!tier) return;
        for (const char* t : kTiers) EXPECT_EQ(scene().find(std::string("Hud/") + t)->activeSelf(), std::string(t) == tier) << t;
    }
    // The codes of the suits lying in the world.
    std::multiset<std::string> lying() {
        // A multiset keeps duplicates, so two ZF pickups count as two.
        std::multiset<std::string> out;
        for (SuitPickup* p : pickups()) out.insert(kSuits[p->suit()].wear);
        return out;
    }
};

TEST_F(ArmorChangerTest, CreationWearsTheFactionSuitAndDropsTheKnOnlyForMembers) {
    struct Case {
        int faction;
        const char* suit;
        const char* tier;  // null: the indicators are not touched
    };
    // Codes 7 and -1 lie outside the factions and behave like 0: the KN stays on and nothing is
    // dropped.
    const Case cases[] = {{0, "KN", nullptr},   {1, "CSK", "white"}, {2, "KB", "white"}, {3, "FK", "white"},
                          {4, "KD", "white"},   {5, "FM", "blue"},   {6, "ME", "orange"}, {7, "KN", nullptr},
                          {-1, "KN", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        makeRig(c.faction);
        expectWorn(c.suit, c.tier);
        if (!c.tier) {
            // All six are still active as the rig made them; choosing a tier would have left only
            // one.
            for (const char* t : kTiers) EXPECT_TRUE(scene().find(std::string("Hud/") + t)->activeSelf()) << t;
            EXPECT_TRUE(lying().empty());
            continue;
        }
        // A member changes out of the KN on creation, so the KN lies at the drop point. This is an
        // assertion because the next lines index the first pickup.
        ASSERT_EQ(lying(), std::multiset<std::string>{"KN"});
        const glm::vec3 at = pickups()[0]->transform().position();
        const glm::vec3 spawn = scene().find("Player/ArmorSpawn")->transform().position();
        EXPECT_NEAR(at.x, spawn.x, 1e-5);
        EXPECT_NEAR(at.y, spawn.y, 1e-5);
        // A quaternion and its negative describe the same rotation, hence the absolute value. It
        // is 1 for equal rotations, and would be 0 between the player's 180 degree turn and an
        // unrotated pickup.
        EXPECT_NEAR(std::abs(glm::dot(pickups()[0]->transform().rotation(), scene().find("Player")->transform().rotation())),
                    1.0f, 1e-5)
            << "turned like the player";
    }
}

TEST_F(ArmorChangerTest, EverySuitShowsItsTierAndDropsThePreviousOne) {
    makeRig(0);
    const char* tierOf[kSuitCount];
    for (int i = 0; i < kSuitCount; ++i) tierOf[i] = kTiers[static_cast<int>(kSuits[i].tier)];
    std::string previous = "KN";
    for (int i = 0; i < kSuitCount; ++i) {
        // The index runs 3, 4 and so on up to the last row, then wraps to 0, 1, 2, so each suit
        // comes up once.
        const std::string code = kSuits[(i + 3) % kSuitCount].wear;  // starts away from KN
        if (code == previous) continue;
        SCOPED_TRACE(code);
        reflect::callOperation(*armor, code);
        expectWorn(code.c_str(), tierOf[suitByCode(code)]);
        frames(1);
        EXPECT_EQ(lying().count(previous), 1u) << "the suit taken off lies at the drop point";
        // The suit just put on is the one the next round must find on the ground.
        previous = code;
    }
    // Counted before the call, since many suits from the loop are still lying there.
    const size_t before = pickups().size();
    reflect::callOperation(*armor, previous);  // wearing the worn suit
    frames(1);
    EXPECT_EQ(pickups().size(), before) << "a no-op";
    // ZD is green although it protects like the purple suits.
    reflect::callOperation(*armor, "ZD");
    expectWorn("ZD", "green");
    // The group is checked apart from the colour, because for this suit the indicator alone would
    // suggest another protection.
    EXPECT_EQ(armor->group(), SuitGroup::D);
}

TEST_F(ArmorChangerTest, DeathInEdDropsItAndItsTakeButtonShowsForSixtySeconds) {
    makeRig(0);
    reflect::callOperation(*armor, "ED");
    frames(1);
    // Destroying inside the loop is fine because pickups() returns its own list. With the KN gone,
    // the ED is the only pickup death can leave behind.
    for (SuitPickup* p : pickups()) scene().destroy(&p->gameObject());  // the KN dropped when ED went on
    frames(1);
    // Death puts the KN back on with its white indicator and drops the suit that was worn.
    player->Umiraet();
    expectWorn("KN", "white");
    frames(1);
    ASSERT_EQ(lying(), std::multiset<std::string>{"ED"});
    GameObject* take = scene().find("Buttons/EDbutton/Take");
    EXPECT_FALSE(take->activeSelf());
    // The player walks into the pickup: its take button shows; out again: it hides.
    GameObject* body = scene().find("Player");
    const glm::vec3 home = body->transform().position();
    // Moving the body straight onto the pickup makes the boxes overlap; the frames that follow let
    // the physics report it.
    body->transform().setPosition(pickups()[0]->transform().position());
    frames(2);
    EXPECT_TRUE(take->activeSelf());
    EXPECT_FALSE(scene().find("Buttons/KNbutton/Take")->activeSelf());
    // Ten units away is well outside the pickup's 0.5 wide box, so the overlap ends and the button
    // hides.
    body->transform().setPosition(home + glm::vec3(-10, 0, 0));
    frames(2);
    EXPECT_FALSE(take->activeSelf());
    // The two waits bracket the lifetime: about 55 seconds after the drop the pickup is still
    // there, and about 61 seconds after it is gone.
    seconds(55.0f);
    EXPECT_EQ(lying().size(), 1u);
    seconds(6.0f);
    EXPECT_TRUE(lying().empty()) << "gone after 60 seconds";
}

TEST_F(ArmorChangerTest, EveryPickupOfTheWornSuitVanishesAtOnce) {
    makeRig(0);
    // drop() puts down a pickup without the suit having been worn, which is how two ZF can lie
    // there at once.
    for (const char* code : {"ZF", "ZF", "EF", "KB"}) armor->drop(suitByCode(code));
    frames(1);
    ASSERT_EQ(lying(), (std::multiset<std::string>{"EF", "KB", "ZF", "ZF"}));
    reflect::callOperation(*armor, "ZF");  // the KN goes down, both ZF pickups vanish
    frames(1);
    EXPECT_EQ(lying(), (std::multiset<std::string>{"EF", "KB", "KN"}));
    // The EF suit is known by the prefix "fe": its pickup class, take button and flag.
    const SuitRow& ef = kSuits[suitByCode("EF")];
    EXPECT_STREQ(ef.pickupClass, "FEArmorP");
    EXPECT_STREQ(ef.buttonTag, "FEbutton");
    EXPECT_NE(armor->type()->field("feb"), nullptr);
    // The same exchange again: the ZF taken off goes down and the lying EF vanishes, while KB and
    // KN stay.
    reflect::callOperation(*armor, "EF");
    frames(1);
    EXPECT_EQ(lying(), (std::multiset<std::string>{"KB", "KN", "ZF"}));
    EXPECT_TRUE(armor->type()->field("feb")->get(*armor).get<bool>());
}

TEST_F(ArmorChangerTest, FieldsAndOperationsAreNamedFromTheTable) {
    const reflect::TypeInfo* t = reflect::Registry::instance().find("ArmorChanger");
    ASSERT_NE(t, nullptr);
    // Six indicators, nine fields for each of 25 suits and the drop point make 232. It is an
    // assertion because the loops below index that far.
    ASSERT_EQ(t->fields.size(), 6u + 25u * 9u + 1u);
    // The order is written out here and not read from kSuits, so the fields are compared with
    // something independent of the table.
    const char* order[] = {"me", "zf", "fv", "fs", "fst", "fk", "fmx", "fe", "sd", "kd", "ed", "bd", "css",
                           "csg", "csf", "csb", "bk", "kb", "bum", "csk", "fm", "bm", "cso", "kn", "zd"};
    size_t f = 0;
    for (const char* tier : kTiers) EXPECT_EQ(t->fields[f++].name, tier);
    // Nine suffixes per prefix; the last, b, is the worn flag, so feb is the one for the EF suit.
    for (const char* prefix : order)
        for (const char* suffix : {"one", "two", "three", "four", "five", "six", "hands", "i", "b"})
            EXPECT_EQ(t->fields[f++].name, std::string(prefix) + suffix);
    EXPECT_EQ(t->fields[f].name, "armorspawn");
    for (const SuitRow& s : kSuits) {
        // The operations are called by name, so each name in the table must be registered.
        for (const char* op : {s.wear, s.drop, s.hide}) EXPECT_NE(t->op(op), nullptr) << op;
        EXPECT_NE(reflect::Registry::instance().find(s.pickupClass), nullptr) << s.pickupClass;
    }
    for (const char* op : {"White", "Green", "Blue", "Purple", "Orange", "Red"}) EXPECT_NE(t->op(op), nullptr);
}

TEST_F(ArmorChangerTest, ColourAndHideOperationsTouchOnlyTheirObjects) {
    makeRig(0);
    // Colour operations switch the indicators without changing the suit.
    reflect::callOperation(*armor, "Red");
    for (const char* t : kTiers) EXPECT_EQ(scene().find(std::string("Hud/") + t)->activeSelf(), std::string(t) == "red");
    reflect::callOperation(*armor, "KNmin");
    for (const char* part : kSuitPartFields) EXPECT_FALSE(scene().find(std::string("Player/Suits/kn/") + part)->activeSelf());
    EXPECT_TRUE(armor->worn(suitByCode("KN"))) << "hiding leaves the flag";
}

}  // namespace
}  // namespace pustosh::test
