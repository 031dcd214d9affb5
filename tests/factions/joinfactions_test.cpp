// Faction membership from the game state record's code, the joining operations, the respawn
// choices they make, and the Merc recruiter's control and message.
#include "factions/joinfactions.hpp"
#include "factions/fractions.hpp"
#include "factions/merc_recruiter.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player.hpp"
#include "player/respawn_choice.hpp"
#include "state/player_dispatch.hpp"
#include "state/take_buttons.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// The helpers below turn the state spread over three components and seven indicators into plain
// vectors, so one comparison covers a whole group and a stray flag fails as surely as a missing
// one.
class JoinFactionsTest : public EngineTest {
  protected:
    // Borrowed pointers into the scene that make() built; each test uses a Rig only until it calls
    // make() again.
    struct Rig {
        GameObject* player;
        joinfactions* join;
        Fractions* rel;
        Player* pc;
    };
    // The player with its indicators as children; joinfactions runs when it is brought to life.
    Rig make() {
        // A new scene for each call, so a loop over several codes never works on the player of the
        // previous round.
        Scene& s = engine->newScene("t");
        GameObject& o = s.createObject("Player");
        o.setTag("Player");
        auto* f = o.addComponent<Fractions>();
        auto* pc = static_cast<Player*>(o.addComponent("Player"));
        auto* j = static_cast<joinfactions*>(o.addComponent("joinfactions"));
        // Each pair ties a child's name to a pointer to the matching member of joinfactions, so
        // one loop body creates the child and fills the reference.
        for (auto [name, field] : {std::pair{"cs", &joinfactions::cs},
                                   {"neu", &joinfactions::neu},
                                   {"ban", &joinfactions::ban},
                                   {"free", &joinfactions::free},
                                   {"duty", &joinfactions::duty},
                                   {"mercs", &joinfactions::mercs},
                                   {"military", &joinfactions::military}}) {
            GameObject& ind = s.createObject(name, &o);
            j->*field = Ref<GameObject>(&ind);
        }
        // This comes last because joinfactions switches the indicators as it comes to life: the
        // tag, the other components and all seven references must be in place by then.
        s.bringToLife(o);
        return {&o, j, f, pc};
    }
    static std::vector<bool> flags(const joinfactions& j) {
        return {j.csb, j.neub, j.banb, j.freeb, j.dutyb, j.mercsb, j.militaryb};
    }
    static std::vector<bool> shown(const joinfactions& j) {
        return {j.cs->activeSelf(),   j.neu->activeSelf(),   j.ban->activeSelf(),     j.free->activeSelf(),
                j.duty->activeSelf(), j.mercs->activeSelf(), j.military->activeSelf()};
    }
    // This order differs from that of flags() and shown(): military comes first here and last
    // there.
    static std::vector<int> relations(const Fractions& f) {
        return {f.military, f.bandits, f.clearsky, f.freedom, f.duty, f.mercs};
    }
    // Walks the table of member pointers, so position i of the result is the flag kRespawnFlags[i]
    // points to.
    static std::vector<bool> respawnFlags(const Player& p) {
        std::vector<bool> out;
        for (bool Player::*f : kRespawnFlags) out.push_back(p.*f);
        return out;
    }
};

TEST_F(JoinFactionsTest, MembershipByFactionCode) {
    using B = std::vector<bool>;
    using I = std::vector<int>;
    // Ten entries, one for each respawn flag; a table of another length would fail every
    // comparison with it.
    const B none(10, false);
    struct Case {
        int code;
        B flags;    // csb neub banb freeb dutyb mercsb militaryb
        B shown;    // same order
        // Joining gives 200 to the own faction and -200 to the other five. Code 1 puts the 200
        // third, at clearsky; code 0 has no faction of its own here and gets -200 throughout.
        I rel;      // military bandits clearsky freedom duty mercs
        B respawn;  // in kRespawnFlags order
    } cases[] = {
        {0, {0, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}, {-200, -200, -200, -200, -200, -200}, none},
        {1,
         {1, 0, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0, 0},
         {-200, -200, 200, -200, -200, -200},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2,
         {0, 0, 1, 0, 0, 0, 0},
         {0, 0, 1, 0, 0, 0, 0},
         {-200, 200, -200, -200, -200, -200},
         {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {5,
         {0, 0, 0, 0, 0, 0, 1},
         {0, 0, 0, 0, 0, 0, 1},
         {200, -200, -200, -200, -200, -200},
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {6, {0, 0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0}, {-200, -200, -200, -200, -200, 200}, none},
        // Outside 0..6: no membership, construction relations, indicators as the scene had them.
        {9, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {-30, -15, 5, 5, 5, -30}, none},
        {-1, {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {-30, -15, 5, 5, 5, -30}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is static state that outlives a scene, so it is set before make(), which
        // already acts on it.
        PlayerDispatch::faction = c.code;
        Rig r = make();
        EXPECT_EQ(flags(*r.join), c.flags);
        EXPECT_EQ(shown(*r.join), c.shown);
        EXPECT_EQ(relations(*r.rel), c.rel);
        EXPECT_EQ(respawnFlags(*r.pc), c.respawn);
        // Membership is derived from the code and does not write it back, not even for the codes
        // outside the range.
        EXPECT_EQ(PlayerDispatch::faction, c.code);
    }
}

// Starts as neutral, then joins two factions in a row, which shows that a join also undoes what
// the one before it set.
TEST_F(JoinFactionsTest, JoiningDuringPlaySwitchesEverythingButTheCode) {
    PlayerDispatch::faction = 0;
    Rig r = make();
    reflect::callOperation(*r.join, "Duty");
    EXPECT_TRUE(r.join->dutyb);
    EXPECT_FALSE(r.join->neub);
    EXPECT_EQ(relations(*r.rel), (std::vector<int>{-200, -200, -200, -200, 200, -200}));
    EXPECT_TRUE(r.pc->dutyspawnp);
    // The relations and the respawn flag have moved to duty, yet the stored code is still the 0
    // from the start.
    EXPECT_EQ(PlayerDispatch::faction, 0);
    reflect::callOperation(*r.join, "Mercs");
    // Mercs has no respawn flag of its own, so all ten are false, including the dutyspawnp that
    // the Duty join had set.
    EXPECT_EQ(respawnFlags(*r.pc), std::vector<bool>(10, false));
    EXPECT_EQ(shown(*r.join), (std::vector<bool>{0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(JoinFactionsTest, EachRespawnChoiceSetsOneFlagAndClearsTheOthers) {
    PlayerDispatch::faction = 0;
    Rig r = make();
    for (const RespawnChoice& c : kRespawnChoices) {
        SCOPED_TRACE(c.op);
        // Every flag is raised first: an operation that only set its own flag would leave a count
        // of ten, not one.
        for (bool Player::*f : kRespawnFlags) r.pc->*f = true;
        reflect::callOperation(*r.pc, c.op);
        int set = 0;
        for (bool Player::*f : kRespawnFlags) set += r.pc->*f;
        // A choice with a null flag must clear everything, so its expected count is 0.
        EXPECT_EQ(set, c.flag ? 1 : 0);
        if (c.flag) {
            EXPECT_TRUE(r.pc->*c.flag);
        }
    }
}

TEST_F(JoinFactionsTest, MercRewardHidesItsMessageThreeSecondsAfterEachTake) {
    GameObject& o = scene().createObject("Recruiter");
    auto* m = static_cast<mercreward*>(o.addComponent("mercreward"));
    GameObject& quest = scene().createObject("Quest", &o);
    GameObject& icon = scene().createObject("Icon", &o);
    // The message starts hidden and the icon stays visible, so both checks after Taken() see a
    // real change.
    quest.setActive(false);
    m->quest = Ref<GameObject>(&quest);
    m->mercicon = Ref<GameObject>(&icon);
    scene().bringToLife(o);
    m->Taken();
    EXPECT_TRUE(quest.activeSelf());
    EXPECT_FALSE(icon.activeSelf());
    seconds(2.0f);
    m->Taken();
    // The clock is now at 3.1 seconds. The hide from the first call was due at 3, the one from the
    // second is due at 5, so taking again does not extend the message.
    seconds(1.1f);  // the first call's delayed hide already comes due
    EXPECT_FALSE(quest.activeSelf());
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

// Each entry of the player into the recruiter's area shows the "mercR" control, each exit hides it;
// other colliders do nothing.
TEST_F(JoinFactionsTest, MercRecruiterShowsItsControlWhileThePlayerIsInside) {
    // The tag sits on the holder, which stays active, while the control it refers to is a separate
    // child that can be switched off.
    GameObject& holder = scene().createObject("MercR");
    holder.setTag("mercR");
    GameObject& control = scene().createObject("Control", &holder);
    control.setActive(false);
    holder.addComponent<ButtonSetActive>()->button = Ref<GameObject>(&control);
    scene().bringToLife(holder);

    GameObject& area = scene().createObject("Recruiter");
    area.addComponent("mercrec");
    static_cast<BoxCollider2D*>(area.addComponent("BoxCollider2D"))->setTrigger(true);
    scene().bringToLife(area);

    auto walker = [&](const char* tag, float x) -> GameObject& {
        GameObject& o = scene().createObject(tag);
        o.setTag(tag);
        o.transform().setPosition({x, 0, 0});
        // A kinematic body is not pulled down by gravity, so a walker stays exactly where the test
        // puts it.
        static_cast<Rigidbody2D*>(o.addComponent("Rigidbody2D"))->setBodyType(BodyType::Kinematic);
        o.addComponent("CircleCollider2D");
        scene().bringToLife(o);
        return o;
    };
    // The stranger stands in the area for the whole test, so the control must also hide while
    // another collider is still inside.
    GameObject& stranger = walker("Bandit", 0.0f);
    frames(2);
    EXPECT_FALSE(control.activeSelf());
    GameObject& p = walker("Player", 10.0f);
    // The second round shows that entering works again after an exit, not just the first time.
    for (int round = 0; round < 2; ++round) {
        p.transform().setPosition({0, 0, 0});
        frames(2);
        EXPECT_TRUE(control.activeSelf());
        p.transform().setPosition({10, 0, 0});
        frames(2);
        EXPECT_FALSE(control.activeSelf());
    }
    (void)stranger;
}

}  // namespace
}  // namespace pustosh::test
