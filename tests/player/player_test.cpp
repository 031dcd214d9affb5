// The player controller on a small fixture: gait parameters and speed, the frame-rate drains,
// hunger and thirst decay, the display, facing, the jump, death and the death outcome.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Drives one Player from a small fixture scene: a test writes the vitals, the stick and the aim
// marker directly, runs frames, then reads back animator parameters, body velocity, widgets and
// shown objects. The fixture is loaded afresh before each test, but the cases inside a test mostly
// share one player, so what an earlier case left behind counts and each loop sets again what it
// depends on. Inputs have to be written before the frame that is meant to see them. Tests of
// creation and of death load the fixture again for each case.
const char* const kHud[] = {"uikilllist", "uifonar", "uiarmor", "uibioback", "uibiobar", "uibio", "uichest",
                            "uifixedjoystick", "uihpback", "uihpbar", "uihp", "uiinfected", "uiinjured",
                            "uirradiated", "uihungerwar", "uithirstwar", "uiradback", "uiradbar", "uirrad",
                            "uireload", "uishot", "uiitembuttons", "uibullets", "uitalkbuttons", "uibasebuttons",
                            "uipause"};
// The order matters: the gait test compares these by index with its own list of expected flags.
const char* const kGait[] = {"isxodba", "isxodbaback", "isrunning", "isrunningback", "injuredplayer", "injuredback"};

class PlayerTest : public EngineTest {
protected:
    // Looked up again by each start(), so it refers to the player of the latest load.
    Player* p = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        start();
    }
    // Loads the fixture and runs the creation step.
    void start() {
        loadFixture("player/player.json");
        GameObject* o = scene().findWithTag("Player");
        ASSERT_NE(o, nullptr);
        p = o->getComponent<Player>();
        ASSERT_NE(p, nullptr);
        // Creation fills the vitals, so this frame has to pass before a test writes its own
        // values.
        frames(1);
    }
    GameObject& obj(const std::string& path) {
        GameObject* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return obj(path).activeSelf(); }
    // Puts the aim marker at an offset from the reference point `poss`.
    void aimAt(float dx) {
        // The offset is taken from where poss stands at the moment of the call, and only x differs
        // from it. The sign of dx is therefore the aim side: negative is left, positive is right,
        // 0 is exactly above.
        glm::vec3 ref = p->poss->transform().position();
        p->scopebutton->transform().setPosition(ref + glm::vec3(dx, 0.0f, 0.0f));
    }
    // The axes stay as set until the next push, so one call can serve several frames.
    void push(float h, float v = 0.0f) { p->joystick->setAxes(h, v); }
    // Needed between cases because the player does not clear the parameter of one gait when it
    // changes straight to another.
    void clearGait() {
        for (const char* g : kGait) p->anim->setBool(g, false);
    }
};

// --- walk, run, limp and speed --------------------------------------------------------------

struct GaitCase {
    const char* what;
    float health, move, aim;  // aim: marker x minus poss x
    // Expected parameters, in the order of kGait.
    bool walk, walkBack, run, runBack, limp, limpBack;
    float speed;
};

// Moving toward the aim means that move and aim have the same sign: -0.7 with the marker at -3 is
// a forward walk to the left. Up to 0.7 the push walks, above it runs. Health 0.3 already counts
// as hurt: a push toward the aim limps at speed 4, with the walk parameter beside it at 0.5 but
// not at 1.0. With no push, or with the marker exactly above, no parameter is set and the speed is
// 14 whatever the health.
const GaitCase kGaitCases[] = {
    {"walk toward the aim", 1.0f, 0.5f, 3, 1, 0, 0, 0, 0, 0, 14},
    {"walk away from the aim", 1.0f, -0.5f, 3, 0, 1, 0, 0, 0, 0, 14},
    {"0.7 as a float walks", 1.0f, 0.7f, 3, 1, 0, 0, 0, 0, 0, 14},
    {"-0.7 toward a left aim walks", 1.0f, -0.7f, -3, 1, 0, 0, 0, 0, 0, 14},
    {"just above 0.7 runs", 1.0f, 0.71f, 3, 0, 0, 1, 0, 0, 0, 14},
    {"full push away runs back", 1.0f, -1.0f, 3, 0, 0, 0, 1, 0, 0, 14},
    {"health 0.3 walks and limps", 0.3f, 0.5f, 3, 1, 0, 0, 0, 1, 0, 4},
    {"health 0.3 cannot run", 0.3f, 1.0f, 3, 0, 0, 0, 0, 1, 0, 4},
    {"hurt, away from the aim", 0.2f, -0.5f, 3, 0, 0, 0, 0, 0, 1, 4},
    {"hurt, standing still", 0.2f, 0.0f, 3, 0, 0, 0, 0, 0, 0, 14},
    {"aim exactly above", 1.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 14},
    {"aim exactly above, hurt", 0.3f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 14},
};

TEST_F(PlayerTest, GaitParametersAndSpeedFollowHealthStickAndAimSide) {
    for (const auto& c : kGaitCases) {
        SCOPED_TRACE(c.what);
        clearGait();
        for (const char* g : kGait) p->anim->setBool(g, true);  // "otherwise" must clear them
        // A row that expects a parameter starts with all six clear, so leftovers cannot fail it. A
        // row that expects none keeps all six set, and passes only if the player itself clears
        // them.
        if (c.walk || c.walkBack || c.run || c.runBack || c.limp || c.limpBack) clearGait();
        p->Healthfill = c.health;
        aimAt(c.aim);
        push(c.move);
        frames(1);
        const bool want[] = {c.walk, c.walkBack, c.run, c.runBack, c.limp, c.limpBack};
        for (size_t i = 0; i < std::size(kGait); ++i) EXPECT_EQ(p->anim->getBool(kGait[i]), want[i]) << kGait[i];
        EXPECT_EQ(p->speed, c.speed);
        EXPECT_EQ(p->moveInput, c.move);
    }
}

// The marker stays on the right while the push changes sign, so the second frame sets the backward
// walk without clearing the forward one. Only the frame with no push clears both.
TEST_F(PlayerTest, TurningWhileWalkingLeavesBothWalkParametersSet) {
    clearGait();
    aimAt(3);
    push(0.5f);
    frames(1);
    push(-0.5f);
    frames(1);
    EXPECT_TRUE(p->anim->getBool("isxodba"));
    EXPECT_TRUE(p->anim->getBool("isxodbaback"));
    push(0.0f);
    frames(1);
    EXPECT_FALSE(p->anim->getBool("isxodba"));
    EXPECT_FALSE(p->anim->getBool("isxodbaback"));
}

TEST_F(PlayerTest, ASpeedChangeMovesTheBodyFromTheNextFixedStep) {
    // The fixture's speed is 20: the first step still moves at it, then 14; hurt, 14 once more, then 4.
    aimAt(3);
    // One push lasts for all the steps. They move the body about (20 + 14 + 14 + 4 + 4 + 14) *
    // 0.02 = 1.4 units, less than the 3 units to the marker, so the aim side does not flip on the
    // way.
    push(1.0f);
    struct Step {
        float health, velocity, speedAfter;
    };
    // With the stick at 1 the velocity equals the speed in use, and each row's velocity is the
    // speedAfter of the row before: the body is moved first, and the new speed is chosen later in
    // the same frame.
    const Step steps[] = {{1.0f, 20, 14}, {1.0f, 14, 14}, {0.2f, 14, 4}, {0.2f, 4, 4}, {1.0f, 4, 14}, {1.0f, 14, 14}};
    for (const auto& s : steps) {
        p->Healthfill = s.health;
        frames(1);
        EXPECT_FLOAT_EQ(p->rb->velocity().x, s.velocity);
        EXPECT_EQ(p->speed, s.speedAfter);
    }
}

// --- vitals -----------------------------------------------------------------------------------

struct DrainCase {
    float rad, bio;
    // The health lost in one frame to both causes together.
    double perFrame;
};

TEST_F(PlayerTest, RadiationAndContaminationDrainHealthPerFrameByBand) {
    // Each band includes its lower bound: 0.1999 still costs 0.0001 while 0.2 costs 0.0003.
    // Radiation and contamination use the same bands and their costs add up: 0.7 and 0.9 give
    // 0.0008 + 0.001 = 0.0018.
    const DrainCase cases[] = {
        {0.0f, 0.0f, 0.0},       {0.1f, 0.0f, 0.0001},  {0.1999f, 0.0f, 0.0001}, {0.2f, 0.0f, 0.0003},
        {0.4f, 0.0f, 0.0005},    {0.6f, 0.0f, 0.0008},  {0.8f, 0.0f, 0.001},     {1.0f, 0.0f, 0.001},
        {0.85f, 0.1f, 0.0011},   {0.0f, 0.5f, 0.0005},  {0.3f, 0.3f, 0.0006},    {0.7f, 0.9f, 0.0018},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Radfill " << c.rad << " Biofill " << c.bio);
        // Both frame lengths drain the same per frame: the drain is not scaled by time.
        for (float dt : {0.02f, 0.005f}) {
            p->Healthfill = 0.9f;
            p->Radfill = c.rad;
            p->Biofill = c.bio;
            frames(10, dt);
            // The tolerance covers float rounding over ten subtractions; the smallest drain tested
            // adds up to 0.001, far above it.
            EXPECT_NEAR(0.9 - p->Healthfill, 10 * c.perFrame, 2e-6) << "dt " << dt;
        }
    }
}

TEST_F(PlayerTest, HungerAndThirstDecayPerFixedStepAndStopJustBelowZero) {
    p->hungerfill = 0.00012f;
    p->thirstfill = 0.0001f;
    float hunger = p->hungerfill, thirst = p->thirstfill;
    for (int step = 0; step < 6; ++step) {
        // Repeats the player's arithmetic in float, so the comparison below can be exact. The test
        // for above zero comes before the subtraction, so the last step overshoots: hunger goes
        // 0.00012, 0.00007, 0.00002, -0.00003 and then stays, and thirst goes 0.0001, 0.00002,
        // -0.00006 and stays.
        if (hunger > 0) hunger -= 0.00005f;
        if (thirst > 0) thirst -= 0.00008f;
        frames(2, 0.01f);  // two frames make one fixed step
        EXPECT_EQ(p->hungerfill, hunger) << "step " << step;
        EXPECT_EQ(p->thirstfill, thirst) << "step " << step;
    }
    EXPECT_LT(p->hungerfill, 0.0f);
    EXPECT_GT(p->hungerfill, -0.00005f);
    EXPECT_LT(p->thirstfill, 0.0f);
    EXPECT_GT(p->thirstfill, -0.00008f);
}

TEST_F(PlayerTest, StarvingAndThirstCostHealthPerFrameAndShowTheWarnings) {
    struct Case {
        float hunger, thirst;
        double perFrame;
        bool hungerWarning, thirstWarning;
    };
    // The two costs are independent and add up, 0.0001 each. Thirst at 0 costs no more than thirst
    // at 0.09.
    const Case cases[] = {{0.5f, 0.5f, 0, false, false},
                          {0.05f, 0.5f, 0.0001, true, false},
                          {0.5f, 0.09f, 0.0001, false, true},
                          {0.05f, 0.0f, 0.0002, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hunger " << c.hunger << " thirst " << c.thirst);
        p->Healthfill = 0.9f;
        p->hungerfill = c.hunger;
        p->thirstfill = c.thirst;
        frames(10);
        EXPECT_NEAR(0.9 - p->Healthfill, 10 * c.perFrame, 2e-6);
        EXPECT_EQ(shown("HUD/uihungerwar/Warning"), c.hungerWarning);
        EXPECT_EQ(shown("HUD/uithirstwar/Warning"), c.thirstWarning);
    }
}

// --- display -----------------------------------------------------------------------------------

TEST_F(PlayerTest, CreationFillsTheVitalsAndFindsTheBarsByTag) {
    EXPECT_EQ(p->Healthfill, 1.0f);
    // Exactly 1, so the frame run by start() has taken no hunger or thirst decay yet.
    EXPECT_EQ(p->hungerfill, 1.0f);
    EXPECT_EQ(p->thirstfill, 1.0f);
    EXPECT_EQ(p->Radfill, 0.0f);
    EXPECT_EQ(p->Biofill, 0.0f);
    EXPECT_TRUE(p->vpokoe);
    EXPECT_EQ(p->HealthBar.get(), obj("HUD/uihpbar").getComponent<Image>());
    EXPECT_EQ(p->RadBar.get(), obj("HUD/uiradbar").getComponent<Image>());
    EXPECT_EQ(p->BioBar.get(), obj("HUD/uibiobar").getComponent<Image>());
    EXPECT_EQ(p->injuredekran.get(), obj("HUD/InjuredOverlay").getComponent<Animator>());
    EXPECT_TRUE(p->rb);
    EXPECT_TRUE(p->anim);

    p->Healthfill = 0.5f;
    p->Radfill = 0.25f;
    p->Biofill = 0.125f;
    p->hungerfill = 0.75f;
    p->thirstfill = 0.625f;
    frames(1);
    EXPECT_FLOAT_EQ(p->HealthBar->fillAmount, 0.5f);  // shown before this frame's drains
    EXPECT_LT(p->Healthfill, 0.5f);
    EXPECT_FLOAT_EQ(p->RadBar->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(p->BioBar->fillAmount, 0.125f);
    // Compared with the field and not with 0.75, because the fixed step lowers hunger before the
    // bar is filled: 0.75 - 0.00005 = 0.74995. Health is drained after its bar is filled, so that
    // bar still shows the value set above.
    EXPECT_FLOAT_EQ(p->hungerbar->fillAmount, p->hungerfill);
    EXPECT_FLOAT_EQ(p->thirstbar->fillAmount, p->thirstfill);
    EXPECT_TRUE(p->radiatonAA->getBool("irradiated"));
    EXPECT_TRUE(p->infectedAA->getBool("infected"));
}

TEST_F(PlayerTest, ConditionIconFollowsHealthAndStick) {
    struct Case {
        float health, move;
        const char* icon;
        bool injured;
    };
    // Injury wins over running: at 0.3 a full push still shows the injured icon, while 0.31 runs.
    // The push must be above 0.7 in either direction to count as running.
    const Case cases[] = {{1.0f, 0.0f, "NormalCondition", false},
                          {1.0f, 0.8f, "RunningCondition", false},
                          {1.0f, -0.8f, "RunningCondition", false},
                          {1.0f, 0.7f, "NormalCondition", false},
                          {0.31f, 1.0f, "RunningCondition", false},
                          {0.3f, 1.0f, "InjuredCondition", true},
                          {0.1f, 0.0f, "InjuredCondition", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " move " << c.move);
        p->Healthfill = c.health;
        push(c.move);
        frames(2);
        for (const char* icon : {"NormalCondition", "RunningCondition", "InjuredCondition", "DeadCondition"})
            EXPECT_EQ(shown(std::string("HUD/") + icon), std::string(icon) == c.icon) << icon;
        EXPECT_EQ(p->ranenAA->getBool("injured"), c.injured);
        EXPECT_EQ(p->injuredekran->getBool("injuredekran"), c.injured);
    }
}

TEST_F(PlayerTest, MoneyLabelAndHealingHint) {
    p->money = 250;
    frames(1);
    EXPECT_EQ(p->moneytext->text, "$250");
    p->money = -5;
    frames(1);
    // The label is the dollar sign followed by the plain number, so a debt has its minus after the
    // sign.
    EXPECT_EQ(p->moneytext->text, "$-5");

    struct Case {
        bool inMedicArea;
        float health;
        bool hint;
    };
    // The hint needs both the medic's area and health below full.
    for (const auto& c : {Case{true, 0.9f, true}, Case{true, 1.0f, false}, Case{false, 0.5f, false}}) {
        p->iscanmedicon = c.inMedicArea;
        p->Healthfill = c.health;
        frames(1);
        EXPECT_EQ(shown("HUD/MedIcon"), c.hint) << c.inMedicArea << " " << c.health;
    }
}

TEST_F(PlayerTest, FacesTheSideOfTheAimMarker) {
    GameObject& me = p->gameObject();
    // Left comes first so that the marker exactly above is checked against 180; a turn back to the
    // default 0 would then be noticed.
    aimAt(-2);
    frames(1);
    EXPECT_NEAR(me.transform().eulerAngles().y, 180.0f, 1e-3);
    aimAt(0);  // exactly above: unchanged
    frames(1);
    EXPECT_NEAR(me.transform().eulerAngles().y, 180.0f, 1e-3);
    aimAt(2);
    frames(1);
    EXPECT_NEAR(me.transform().eulerAngles().y, 0.0f, 1e-3);
}

TEST_F(PlayerTest, JumpsOnlyFromTheGroundLayerWithTheStickUp) {
    struct Case {
        const char* what;
        float x, vertical;
        bool grounded, jumps;
    };
    // The stick's threshold includes 0.6. The rock holds the player up but does not count as
    // ground, so even a full push up does not jump there.
    const Case cases[] = {{"stick at 0.6 on the ground", 0, 0.6f, true, true},
                          {"stick just below 0.6", 0, 0.59f, true, false},
                          {"on a rock that is not ground", 200, 1.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody2D& body = *p->rb;
        p->gameObject().transform().setPosition({c.x, 1.1f, 0.0f});
        body.setVelocity({0.0f, 0.0f});
        // A frame with the stick at rest settles the player at the new place, so neither the last
        // case's jump nor its ground state reaches the frame under test.
        push(0.0f, 0.0f);
        frames(1);
        push(0.0f, c.vertical);
        frames(1);
        EXPECT_EQ(p->isGrounded, c.grounded);
        // Read right after the frame of the jump, while the upward velocity is still the whole
        // jumpForce.
        EXPECT_FLOAT_EQ(body.velocity().y, c.jumps ? p->jumpForce : 0.0f);
    }
}

TEST_F(PlayerTest, CreationPlacesThePlayerAtTheFactionsFirstSpawnPoint) {
    struct Case {
        int faction;
        const char* point;  // null: stays at its scene position
    };
    // Factions 1 to 5 have a spawn point in the fixture; the others, including values out of range
    // such as -1 and 7, leave the player where the scene put it.
    const Case cases[] = {{0, nullptr},          {1, "Spawns/CS"},   {2, "Spawns/Bandit"}, {3, "Spawns/Freedom"},
                          {4, "Spawns/Duty"},    {5, "Spawns/Military"}, {6, nullptr},     {7, nullptr},
                          {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faction);
        reflect::Registry::instance().resetStatics();
        // Set after the reset, which would otherwise undo it, and before start(), whose creation
        // step reads it.
        PlayerDispatch::faction = c.faction;
        start();
        // The player's own place in the fixture is x = 0, the value expected when there is no
        // point.
        const float want = c.point ? obj(c.point).transform().position().x : 0.0f;
        EXPECT_NEAR(p->transform().position().x, want, 1e-3);
    }
}

// --- death ---------------------------------------------------------------------------------------

TEST_F(PlayerTest, AtZeroHealthEveryFixedStepStopsTheCharacterAndHidesTheDisplay) {
    // Health below zero has to behave just as zero does.
    for (float health : {0.0f, -0.4f}) {
        SCOPED_TRACE(health);
        start();
        aimAt(3);
        push(1.0f);
        // One frame alive and running first, so that there is a moving body to stop.
        frames(1);
        p->Healthfill = health;
        frames(1);
        EXPECT_EQ(p->speed, 0.0f);
        EXPECT_TRUE(p->anim->getBool("isdead"));
        EXPECT_TRUE(p->ds->getBool("isdead"));
        for (const char* h : kHud) EXPECT_FALSE(shown(std::string("HUD/") + h)) << h;
        // Shown again by hand, hidden again at the next step; the body no longer moves.
        for (const char* h : kHud) obj(std::string("HUD/") + h).setActive(true);
        frames(1);
        for (const char* h : kHud) EXPECT_FALSE(shown(std::string("HUD/") + h)) << h;
        // Read after the second frame, because a changed speed reaches the body only at the
        // following fixed step.
        EXPECT_EQ(p->rb->velocity().x, 0.0f);
    }
}

TEST_F(PlayerTest, TheDeathAnimationEndsInTheDeathOutcome) {
    Component* shot = obj("HUD/uishot").getComponent("ShotRegulator");
    ASSERT_NE(shot, nullptr);
    // Holds the fire button down, so that its release further on can only come from the death
    // outcome.
    reflect::callOperation(*shot, "onDown");
    ASSERT_EQ(reflect::getField(*shot, "Pressed"), true);
    const char* deathIcons[] = {"HUD/DeadCondition", "HUD/DeadCondition1", "HUD/DeadCondition2", "HUD/DeadCondition3"};
    // Counts the icons shown, so that two at once fail just as none does.
    auto deathIconsShown = [&] {
        int n = 0;
        for (const char* d : deathIcons) n += shown(d) ? 1 : 0;
        return n;
    };

    p->Healthfill = 0.0f;
    seconds(1.0f);  // the character is still falling
    EXPECT_EQ(deathIconsShown(), 0);
    EXPECT_TRUE(shown("HUD/Hands"));
    EXPECT_EQ(reflect::getField(*shot, "Pressed"), true);

    seconds(0.5f);  // the clip has ended: the outcome ran once
    EXPECT_EQ(deathIconsShown(), 1);
    // Asserted before deadint is used as an index into the icons.
    ASSERT_GE(p->deadint, 0);
    ASSERT_LE(p->deadint, 3);
    EXPECT_TRUE(shown(deathIcons[p->deadint]));
    for (const char* icon : {"HUD/NormalCondition", "HUD/InjuredCondition", "HUD/RunningCondition"})
        EXPECT_FALSE(shown(icon)) << icon;
    EXPECT_FALSE(shown("HUD/Hands"));
    EXPECT_FALSE(shown("HUD/uiitembuttons"));
    EXPECT_EQ(reflect::getField(*shot, "Pressed"), false);
    // The outcome alone does not bring up the respawn screen; it waits for a delay of its own.
    EXPECT_FALSE(shown("HUD/RespawnScreen"));

    seconds(0.5f);  // ekrantime after the outcome
    EXPECT_TRUE(shown("HUD/RespawnScreen"));
}

TEST_F(PlayerTest, DeadConditionDrawsEachOfTheFourIcons) {
    const char* deathIcons[] = {"HUD/DeadCondition", "HUD/DeadCondition1", "HUD/DeadCondition2", "HUD/DeadCondition3"};
    bool seen[4] = {};
    // With four equally likely icons, the chance that 200 draws miss one of them is about 4 *
    // 0.75^200, or 4e-25, so a failure here means an icon that is not drawn.
    for (int i = 0; i < 200; ++i) {
        // Hidden by hand before each draw, so that an icon left from the last one is not counted
        // as part of this one.
        for (const char* d : deathIcons) obj(d).setActive(false);
        p->DeadCondition();
        ASSERT_GE(p->deadint, 0);
        ASSERT_LE(p->deadint, 3);
        seen[p->deadint] = true;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(deathIcons[k]), k == p->deadint);
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
}  // namespace pustosh::test
