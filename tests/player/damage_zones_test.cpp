// Hazard and healing zones in a fixture scene: the player walks (is moved) into each zone and the
// per-step effects of the zone's tag and of its component add up; the older vitals record
// changes apart from the player's own vitals; a real projectile hurts by the suit worn.
#include <gtest/gtest.h>

#include "items/armor_changer.hpp"
#include "platform/scene/template.hpp"
#include "player/player.hpp"
#include "player/zones_vitals.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class DamageZonesTest : public EngineTest {
protected:
    Player* player = nullptr;
    HP* hp = nullptr;
    GameObject* body = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("hazards/zones.json");
        body = scene().find("Player");
        player = body->getComponent<Player>();
        hp = body->getComponent<HP>();
        frames(2);
    }
    // Moves the player to x and runs a few frames so the entering contact is behind us.
    void moveTo(float x) {
        body->transform().setPosition({x, 0.0f, 0.0f});
        frames(3);
    }
    // Runs n frames of one fixed step each; returns how much `value` changed.
    template <class F>
    float change(F value, int n = 10) {
        const float before = value();
        frames(n);
        return value() - before;
    }
};

TEST_F(DamageZonesTest, EachZoneAddsItsComponentsEffectToItsTagsOwn) {
    struct Case {
        const char* zone;
        float x;
        float Player::*fill;
        float perStep;  // the tag's effect plus the component's
    };
    const Case cases[] = {
        {"Rad with Rad", 10, &Player::Radfill, 0.001f + 0.00009f},
        {"Rad tag alone", 70, &Player::Radfill, 0.00009f},
        {"Electra", 20, &Player::Healthfill, -(0.009f + 0.0009f)},
        {"Bio (the player's own fill)", 30, &Player::Biofill, 0.00009f},
        {"Par (the player's own health)", 40, &Player::Healthfill, -0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        player->Healthfill = 1.0f;
        player->Radfill = 0.0f;
        player->Biofill = 0.0f;
        moveTo(c.x);
        // Radiation and contamination drain health per frame; keep them out of the health cases.
        const float d = change([&] {
            if (c.fill == &Player::Healthfill) player->Radfill = player->Biofill = 0.0f;
            return player->*c.fill;
        });
        EXPECT_NEAR(d, 10 * c.perStep, 2e-5);
    }
    moveTo(-20);
    const float outside = change([&] { return player->Radfill; });
    EXPECT_EQ(outside, 0.0f) << "nothing once the player has left";
}

TEST_F(DamageZonesTest, RadComponentStopsAtFullButTheTagHasNoCap) {
    player->Radfill = 1.0f;
    moveTo(10);
    player->Radfill = 1.0f;
    EXPECT_NEAR(change([&] { return player->Radfill; }), 10 * 0.00009f, 2e-5) << "only the tag's share";
}

TEST_F(DamageZonesTest, BioAndSteamWriteTheOlderRecordWhichEndsNoLife) {
    moveTo(30);
    const float bio = change([&] { return hp->Biofill; });
    EXPECT_NEAR(bio, 10 * 0.001f, 1e-5);
    moveTo(40);
    hp->Biofill = 0.0f;
    const float health = change([&] { return hp->Healthfill; });
    EXPECT_NEAR(health, 10 * -0.005f, 1e-5);
    // Drive the older record far below zero: the player lives on.
    hp->Healthfill = -5.0f;
    moveTo(-20);
    player->Healthfill = 1.0f;
    frames(20);
    EXPECT_GT(player->Healthfill, 0.9f);
    EXPECT_FALSE(player->isdead);
}

TEST_F(DamageZonesTest, OlderRecordDrainsItsOwnHealthPerFrame) {
    GameObject* radZone = scene().find("Rad");
    GameObject* bioZone = scene().find("Bio");
    auto fillOf = [](GameObject* o, const char* type, const char* field) {
        Component* c = o->getComponent(type);
        return c->type()->field(field);
    };
    auto* hunger = body->getComponent<HungerThirst>();
    struct Case {
        const char* what;
        float radiation, contamination, hungerfill, thirstfill, hpRad, hpBio;
        float perFrame;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 1, 1, 0, 0, 0.0f},
        {"Radiation record", 0.5f, 0, 1, 1, 0, 0, -0.0001f},
        {"BioHazard record", 0, 0.5f, 1, 1, 0, 0, -0.001f},
        {"hungry", 0, 0, 0.05f, 1, 0, 0, -0.0001f},
        {"hungry and thirsty", 0, 0, 0.05f, 0.05f, 0, 0, -0.0002f},
        {"HP's own radiation and contamination", 0, 0, 1, 1, 0.5f, 0.5f, -0.0011f},
    };
    moveTo(-20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct NoRefs : reflect::RefContext {
            GameObject* object(std::string_view) override { return nullptr; }
            std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
        } refs;
        fillOf(radZone, "Radiation", "Radfill")->set(*radZone->getComponent("Radiation"), c.radiation, refs);
        fillOf(bioZone, "BioHazard", "Biofill")->set(*bioZone->getComponent("BioHazard"), c.contamination, refs);
        hunger->hungerfill = c.hungerfill;
        hunger->thirstfill = c.thirstfill;
        hp->Radfill = c.hpRad;
        hp->Biofill = c.hpBio;
        hp->Healthfill = 1.0f;
        player->Healthfill = 1.0f;
        const float d = change([&] { return hp->Healthfill; });
        EXPECT_NEAR(d, 10 * c.perFrame, 2e-5);
        EXPECT_EQ(player->Healthfill, 1.0f) << "the player's own health is apart";
    }
}

TEST_F(DamageZonesTest, MedicHealsAndClearsWhileTheFlagShowsTheHint) {
    player->Healthfill = 0.5f;
    player->Radfill = 0.5f;
    player->Biofill = 0.5f;
    moveTo(50);
    EXPECT_TRUE(player->iscanmedicon);
    EXPECT_NEAR(change([&] { return player->Radfill; }), -0.01f, 1e-5);
    EXPECT_NEAR(change([&] { return player->Biofill; }), -0.01f, 1e-5);
    player->Radfill = player->Biofill = 0.0f;
    EXPECT_NEAR(change([&] { return player->Healthfill; }), 0.01f, 1e-5);
    moveTo(-20);
    EXPECT_FALSE(player->iscanmedicon);
}

TEST_F(DamageZonesTest, BubbleKillsEvenInsideASafeZone) {
    moveTo(81.5f);  // inside both safe zones
    EXPECT_TRUE(player->insafezone);
    moveTo(78.0f);  // out of the second, still inside the first
    EXPECT_FALSE(player->insafezone) << "leaving either overlapping zone clears the flag";
    player->insafezone = true;
    body->transform().setPosition({60.0f, 0.0f, 0.0f});
    engine->frame(0.02f);
    EXPECT_LE(player->Healthfill, 0.0f);
}

TEST_F(DamageZonesTest, FlyingProjectilesHurtByTheSuitWornAndArea) {
    ArmorChanger* armor = body->getComponent<ArmorChanger>();
    struct Case {
        const char* suit;
        const char* bullet;
        bool labs;
        float loss;
    };
    const Case cases[] = {{"KN", "weapons/bullet762", false, 0.22f},  {"KN", "weapons/bullet762", true, 0.45f},
                          {"ME", "weapons/bullet762bb", false, 0.013f}, {"ZD", "weapons/bullet9", true, 0.15f},
                          {"ZF", "weapons/bulletgauss", false, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suit) + " " + c.bullet);
        moveTo(-20);
        player->mainworld = !c.labs;
        player->laboratories = c.labs;
        armor->wear(suitByCode(c.suit));
        player->Healthfill = 1.0f;
        auto t = engine->data().templ(c.bullet);
        ASSERT_TRUE(t);
        // Flying along +x (its up turned by -90 degrees) from 4 units left of the player.
        scene().instantiate(*t, {-24.0f, 0.0f, 0.0f}, glm::quat(glm::radians(glm::vec3(0, 0, -90))));
        frames(15);
        EXPECT_NEAR(1.0f - player->Healthfill, c.loss, 1e-5);
    }
}

}  // namespace
}  // namespace pustosh::test
