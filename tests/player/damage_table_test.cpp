// Projectile damage to the player by area, worn suit and calibre, through the player's own
// contact handler: every suit of every protection class against every calibre in both areas,
// safe zones, the bubble, and a player with no area flag.
#include <string>

#include <gtest/gtest.h>

#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/physics/collider.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// The order matters: position k here is the column k of open and labs in every SuitClass row, so a
// calibre must be added or moved in all of them together.
const char* const kCalibres[] = {"9bullet",   "12bullet",    "545bullet", "556bullet",
                                 "762bullet", "762bbbullet", "939bullet"};

// The suits of each protection class, and the health each class loses per calibre.
struct SuitClass {
    std::vector<const char*> suits;
    // Losses are fractions of a full health of 1.0. For ZF and "762bullet" (k = 4) the open world
    // takes 0.20 and the laboratories 0.40.
    float open[7];
    float labs[7];
};
const SuitClass kClasses[] = {
    {{"ZF"}, {0.10f, 0.16f, 0.12f, 0.15f, 0.20f, 0.23f, 0.17f}, {0.20f, 0.32f, 0.24f, 0.31f, 0.40f, 0.47f, 0.35f}},
    {{"FV", "CSO"},
     {0.11f, 0.13f, 0.10f, 0.13f, 0.18f, 0.20f, 0.15f},
     {0.23f, 0.27f, 0.20f, 0.26f, 0.36f, 0.40f, 0.30f}},
    {{"FS", "SD", "CSS", "BK", "FM"},
     {0.09f, 0.11f, 0.08f, 0.10f, 0.15f, 0.18f, 0.14f},
     {0.19f, 0.22f, 0.17f, 0.20f, 0.30f, 0.37f, 0.28f}},
    {{"FST", "BD", "CSF", "BM", "ZD"},
     {0.07f, 0.08f, 0.06f, 0.08f, 0.11f, 0.17f, 0.12f},
     {0.15f, 0.17f, 0.12f, 0.17f, 0.23f, 0.34f, 0.25f}},
    {{"EF", "ED", "CSG", "CSB", "BUM"},
     {0.05f, 0.06f, 0.05f, 0.06f, 0.09f, 0.15f, 0.10f},
     {0.10f, 0.12f, 0.10f, 0.12f, 0.18f, 0.30f, 0.21f}},
    {{"ME"}, {0.05f, 0.06f, 0.05f, 0.05f, 0.08f, 0.013f, 0.08f}, {0.09f, 0.10f, 0.08f, 0.10f, 0.15f, 0.20f, 0.18f}},
    {{"KN", "KB", "KD", "CSK", "FK", "FMX"},
     {0.12f, 0.20f, 0.15f, 0.17f, 0.22f, 0.22f, 0.20f},
     {0.25f, 0.40f, 0.30f, 0.35f, 0.45f, 0.55f, 0.40f}},
};

// Contacts are made by calling the player's handler directly, with no flight or physics step, so
// each result depends only on the tag, the suit and the area flags.
class DamageTableTest : public EngineTest {
protected:
    Player* player = nullptr;
    ArmorChanger* armor = nullptr;
    GameObject* shot = nullptr;

    // Both components are attached before bringToLife, and the frame that follows lets them finish
    // starting up. Tests that call no wear() rely on the KN suit this leaves on.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& p = scene().createObject("Player");
        p.setTag("Player");
        armor = p.addComponent<ArmorChanger>();
        player = p.addComponent<Player>();
        scene().bringToLife(p);
        frames(1);  // creation: KN worn, the suit selector taken
        shot = &scene().createObject("Shot");
        shot->addComponent<BoxCollider2D>();
    }
    // One contact with a collider of that tag, from full health; the health lost.
    float contact(const char* tag) {
        // Health is refilled on every call, so losses never add up between contacts, but the zone
        // and area flags carry over. The result can exceed 1 because health is not clamped: a loss
        // of 3.0 leaves -2.0.
        shot->setTag(tag);
        player->Healthfill = 1.0f;
        player->onTriggerEnter(*shot->getComponent<Collider>());
        return 1.0f - player->Healthfill;
    }
    void wear(const char* code) {
        // An unknown code gives a negative index, which is caught here before it reaches wear().
        // The second check confirms that the suit really changed, so a wrong loss later points to
        // the table and not to the selection.
        const int s = suitByCode(code);
        ASSERT_GE(s, 0) << code;
        armor->wear(s);
        ASSERT_EQ(armor->wornSuit(), s);
    }
};

TEST_F(DamageTableTest, EverySuitAgainstEveryCalibreInBothAreas) {
    size_t suitsSeen = 0;
    for (const SuitClass& c : kClasses)
        for (const char* suit : c.suits) {
            ++suitsSeen;
            wear(suit);
            for (int area = 0; area < 2; ++area) {
                // Exactly one of the two flags is set in each pass, so a loss can only come from
                // that area's column.
                player->mainworld = area == 0;
                player->laboratories = area == 1;
                for (int k = 0; k < 7; ++k) {
                    SCOPED_TRACE(std::string(suit) + (area == 0 ? " open world " : " laboratories ") + kCalibres[k]);
                    const float expected = area == 0 ? c.open[k] : c.labs[k];
                    // The tolerance is needed because contact() subtracts twice: 1 - (1 - 0.10f)
                    // comes back as about 0.10000002. The next line compares the remaining health
                    // itself, which is subtracted once and must match to the last bit.
                    EXPECT_NEAR(contact(kCalibres[k]), expected, 1e-6);
                    EXPECT_EQ(player->Healthfill, 1.0f - expected) << "single-precision subtraction";
                }
                SCOPED_TRACE(suit);
                EXPECT_FLOAT_EQ(contact("gaussbullet"), 3.0f) << "the Gauss round ignores the suit";
                // Reads the health left by the Gauss contact just above, 1 - 3 = -2, so no other
                // contact may come between the two lines.
                EXPECT_LT(player->Healthfill, 0.0f);
                EXPECT_FLOAT_EQ(contact("sniperbullet"), 0.0f) << "no table knows this calibre";
                EXPECT_FLOAT_EQ(contact("Zemlya"), 0.0f);
            }
        }
    // A suit added to the game without a row in kClasses fails here instead of going untested. The
    // rows hold 1 + 2 + 5 + 5 + 5 + 1 + 6 = 25 suits.
    EXPECT_EQ(suitsSeen, static_cast<size_t>(kSuitCount));
}

// ME with "762bbbullet" suits this check because its two columns lie far apart, 0.013 and 0.20, so
// the loss shows which area was applied.
TEST_F(DamageTableTest, OpenWorldWinsWhenBothAreaFlagsAreSetAndNeitherMeansNoHarm) {
    wear("ME");
    player->mainworld = true;
    player->laboratories = true;
    EXPECT_NEAR(contact("762bbbullet"), 0.013f, 1e-6) << "0.013, not 0.13";
    player->mainworld = false;
    EXPECT_FLOAT_EQ(contact("762bbbullet"), 0.20f);
    player->laboratories = false;
    for (const char* tag : kCalibres) EXPECT_FLOAT_EQ(contact(tag), 0.0f) << tag;
    EXPECT_FLOAT_EQ(contact("gaussbullet"), 0.0f);
    EXPECT_FLOAT_EQ(contact("Puzir"), 1.0f) << "the bubble kills outside both areas";
}

TEST_F(DamageTableTest, SafeZoneStopsProjectilesNotTheBubbleAndOverlappingZonesShareOneFlag) {
    player->mainworld = true;
    EXPECT_FLOAT_EQ(contact("762bullet"), 0.22f) << "KN in the open world";
    // contact() resets only health, so the safe zone flag set here stays on for the projectiles
    // that follow.
    contact("SafeZone");
    EXPECT_TRUE(player->insafezone);
    contact("SafeZone");  // a second, overlapping safe zone
    for (const char* tag : kCalibres) EXPECT_FLOAT_EQ(contact(tag), 0.0f) << tag;
    EXPECT_FLOAT_EQ(contact("gaussbullet"), 0.0f);
    EXPECT_FLOAT_EQ(contact("Puzir"), 1.0f);
    EXPECT_EQ(player->Healthfill, 0.0f);

    // The last contact left the tag as "Puzir", so it must be set back for the exit to count as
    // leaving a safe zone.
    shot->setTag("SafeZone");
    player->onTriggerExit(*shot->getComponent<Collider>());  // leaving one of the two
    EXPECT_FALSE(player->insafezone) << "a single flag, not a count";
    EXPECT_FLOAT_EQ(contact("762bullet"), 0.22f);
}

TEST_F(DamageTableTest, MedicAreaFlagFollowsEnterAndLeave) {
    contact("Paramedic");
    EXPECT_TRUE(player->iscanmedicon);
    // Entering only raises the flag; the contact itself costs no health.
    EXPECT_EQ(player->Healthfill, 1.0f);
    shot->setTag("Paramedic");
    player->onTriggerExit(*shot->getComponent<Collider>());
    EXPECT_FALSE(player->iscanmedicon);
}

}  // namespace
}  // namespace pustosh::test
