// Props the player walks by in the fixture world/walk.json: the door's trigger on entering and
// leaving, a merchant's button and window, a poster's four controllers, a soldier post's engine;
// the crane's counter; every trigger-animation component's parameters; the window sets of the
// traders and merchants; the list panels beside the cases.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/registry.hpp"
#include "support/engine_fixture.hpp"
#include "trade/list_buttons.hpp"
#include "world/anim_triggers.hpp"
#include "world/props.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Drives the props in two ways and reads the result from animator states and parameters, active
// flags and the components' own counters. WalkTest loads the fixture world, puts the player or the
// soldiers at a prop and runs frames, so that the engine itself raises enter and leave. PropsTest
// builds small scenes and calls handlers or named operations directly, which lets one table cover
// many component types. Some effects come later than their cause, so those checks wait for frames
// or seconds first.
class WalkTest : public EngineTest {
  protected:
    GameObject* body = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("world/walk.json");
        body = scene().find("Player");
        frames(2);
    }
    // Sets the position outright, so props between the old place and the new one are not walked
    // through. The frames let the engine notice the overlap and run the handlers before anything
    // is checked.
    void moveTo(float x) {
        body->transform().setPosition({x, 1.0f, 0.0f});
        frames(3);
    }
    bool shown(const char* path) { return scene().find(path)->activeSelf(); }
};

TEST_F(WalkTest, TheDoorOpensAsThePlayerComesAndClosesAsHeLeaves) {
    auto* anim = scene().find("Door")->getComponent<Animator>();
    EXPECT_EQ(anim->currentState(), "Off");
    moveTo(20.0f);
    // The controller's state is checked, not just a parameter, so the transition needs time to
    // finish.
    seconds(1.0f);
    EXPECT_EQ(anim->currentState(), "On");
    moveTo(0.0f);
    seconds(1.0f);
    EXPECT_EQ(anim->currentState(), "Off");
}

TEST_F(WalkTest, TheMerchantsButtonShowsNearAndLeavingClosesItsWindow) {
    EXPECT_FALSE(shown("Merchant/Talk"));
    moveTo(40.0f);
    EXPECT_TRUE(shown("Merchant/Talk"));
    // The window is opened by the operation's name, without pressing the button. No close
    // operation is called afterwards, so it is the leaving that must hide it.
    reflect::callOperation(*scene().find("Merchant")->getComponent("Merch"), "OpenBolota");
    EXPECT_TRUE(shown("Merchant/Trade"));
    moveTo(0.0f);
    EXPECT_FALSE(shown("Merchant/Talk"));
    EXPECT_FALSE(shown("Merchant/Trade"));
}

TEST_F(WalkTest, APosterUnfoldsAllItsPartsWhileThePlayerStandsBeforeIt) {
    const char* params[] = {"boxfiveopen", "fiveopen", "fivedopopen", "fiveikonkaopen"};
    moveTo(50.0f);
    // Each part has its own controller and parameter; part names count from 1, so index 1 reads
    // fiveopen on Poster/Part2.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(scene()
                        .find("Poster/Part" + std::to_string(i + 1))
                        ->getComponent<Animator>()
                        ->getBool(params[i]));
    moveTo(0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(scene()
                         .find("Poster/Part" + std::to_string(i + 1))
                         ->getComponent<Animator>()
                         ->getBool(params[i]));
}

// x counts the soldiers on the post, and zanyat holds while any are there. The player stays at 30
// throughout, so a count of 2 rather than 3 shows that he is still left out.
TEST_F(WalkTest, ASoldierPostHidesItsEngineWhileHeldAndTheRestIsIgnored) {
    auto* post = scene().find("Post")->getComponent<PositionCheck>();
    moveTo(30.0f);
    EXPECT_EQ(post->x, 0) << "the player is no soldier";
    EXPECT_TRUE(shown("Post/Engine"));
    GameObject* a = scene().find("SoldierA");
    GameObject* b = scene().find("SoldierB");
    a->transform().setPosition({30.0f, 1.0f, 0.0f});
    b->transform().setPosition({30.5f, 1.0f, 0.0f});
    frames(2);
    EXPECT_EQ(post->x, 2);
    EXPECT_TRUE(post->zanyat);
    EXPECT_TRUE(shown("Post/Engine")) << "the engine runs on for 0.4 s";
    seconds(0.42f);
    EXPECT_FALSE(shown("Post/Engine"));
    // One of two leaving lowers the count but must not free the post.
    a->transform().setPosition({0, 1, 0});
    frames(2);
    EXPECT_EQ(post->x, 1);
    EXPECT_TRUE(post->zanyat);
    b->transform().setPosition({0, 1, 0});
    frames(2);
    EXPECT_EQ(post->x, 0);
    EXPECT_FALSE(post->zanyat);
    seconds(0.42f);  // hides still pending from the held frames may blink it off meanwhile
    EXPECT_TRUE(shown("Post/Engine"));
    // A few more frames would reveal a late hide left over from the time the post was held.
    frames(5);
    EXPECT_TRUE(shown("Post/Engine"));
}

// Adds nothing to the base; each test loads its own scene.
class PropsTest : public EngineTest {};

// At proverka 1 the crane is up and can be lowered, at 0 it is down and can be raised. The counter
// changes when a movement ends, not when it is ordered, so a Verx called during the lowering is
// ignored.
TEST_F(PropsTest, TheCraneMovesOnlyWhenItsCounterAllows) {
    load(json::parse(R"({"objects": [{"template": "world/crane", "name": "Crane"}]})"));
    auto* kran = scene().find("Crane")->getComponent<Kran>();
    auto* anim = scene().find("Crane")->getComponent<Animator>();
    frames(1);
    EXPECT_EQ(kran->proverka, 1);
    kran->Verx();
    EXPECT_TRUE(anim->getBool("kranverx")) << "at 1 'up' does nothing (the crane is up)";
    kran->Vniz();
    EXPECT_FALSE(anim->getBool("kranverx"));
    seconds(1.0f);
    kran->Verx();
    EXPECT_FALSE(anim->getBool("kranverx")) << "still 1 until the lowering ends";
    // 1.0 s and 2.5 s make 3.5 s since Vniz, by which time the lowering has ended.
    seconds(2.5f);
    EXPECT_EQ(kran->proverka, 0) << "the lowering's end counts down";
    // A second Vniz at 0 must not get in the way of the Verx that follows.
    kran->Vniz();
    kran->Verx();
    EXPECT_TRUE(anim->getBool("kranverx"));
    seconds(3.5f);
    EXPECT_EQ(kran->proverka, 1);
    EXPECT_EQ(anim->currentState(), "Up");
}

TEST_F(PropsTest, EveryTriggerAnimationSetsItsParametersOnEnterAndLeave) {
    struct Case {
        const char* type;
        std::vector<std::tuple<const char*, const char*, const char*>> slots;  // field, controller, parameter
        bool trigger;
    };
    // The trigger flag separates two kinds of parameter. A trigger is set on entering, taken by
    // the animator, and set again on leaving; a bool is set on entering and cleared on leaving.
    const Case cases[] = {
        {"DoorTrigger", {{"anim", "door", "isopen"}}, true},
        {"ButtonTrigger", {{"anim", "switch", "istriggered"}}, true},
        {"VehicleClosed", {{"knopkatr", "vehicle_button", "buttonon"}}, false},
        {"Poster",
         {{"animposter", "unfold_posteropen", "posteropen"}, {"animnapdis", "unfold_megopen", "megopen"}},
         false},
        {"Postertwo",
         {{"animposter", "unfold_postertwoopen", "postertwoopen"},
          {"animnapdis", "unfold_twoopen", "twoopen"}},
         false},
        {"PosterChetire",
         {{"animposter", "unfold_posterchetireopen", "posterchetireopen"},
          {"animnapdis", "unfold_chetireopen", "chetireopen"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        json doc = {
            {"objects", json::array({{{"name", "Prop"}, {"components", json::array({{{"type", c.type}}})}},
                                     {{"name", "Other"}, {"tag", "Bandit"}},
                                     {{"name", "Me"}, {"tag", "Player"}}})}};
        for (auto& [field, controller, param] : c.slots) {
            // The reference is by name and must match the holder's: animposter points at
            // A_animposter, the object that carries this slot's Animator.
            doc["objects"][0]["components"][0][field] = std::string("A_") + field;
            json holder = {{"name", std::string("A_") + field},
                           {"components", json::array({{{"type", "Animator"}, {"controller", controller}}})}};
            // the controllers move a child part; give each holder the parts they name
            holder["children"] = json::array({{{"name", "Part"}},
                                              {{"name", "Show"}},
                                              {{"name", "Leaf"}},
                                              {{"name", "Lever"}},
                                              {{"name", "Glow"}}});
            doc["objects"].push_back(holder);
        }
        load(doc);
        // The cast is unchecked, so a type added to the table must derive from AnimTrigger.
        auto* trig = static_cast<AnimTrigger*>(scene().find("Prop")->getComponent(c.type));
        // The handlers take a collider, so both objects get one to be passed in; Prop is given
        // none, and the calls below are made by hand.
        auto* other = scene().find("Other")->addComponent<BoxCollider2D>();
        auto* me = scene().find("Me")->addComponent<BoxCollider2D>();
        auto param = [&](size_t i) {
            auto& [field, controller, name] = c.slots[i];
            return scene().find(std::string("A_") + field)->getComponent<Animator>()->getBool(name);
        };
        trig->onTriggerEnter(*other);
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_FALSE(param(i)) << "another tag is ignored";
        trig->onTriggerEnter(*me);
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_TRUE(param(i)) << "entering";
        // One frame is enough for the trigger to be taken. Reading slot 0 suffices because the
        // trigger rows have a single slot.
        if (c.trigger) {
            frames(1);
            EXPECT_FALSE(param(0)) << "the trigger is taken";
        }
        trig->onTriggerExit(*other);
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(param(i), !c.trigger) << "another tag leaving";
        trig->onTriggerExit(*me);
        // After the ignored first call, DoorTrigger reads true, false, false, true over the
        // checks, and Poster reads true, true, false for both of its parameters.
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(param(i), c.trigger) << "leaving";
    }
}

TEST_F(PropsTest, WindowSetsOpenAndCloseTheWindowOfEachName) {
    struct Case {
        const char* type;
        std::vector<std::tuple<const char*, const char*, const char*>> windows;  // field, open, close
    };
    const Case cases[] = {
        {"TalkButtons",
         {{"windowcs", "WindowCSOpen", "WindowCSClose"},
          {"tradeCS", "TradeCSOpen", "TradeCSClose"},
          {"windowba", "WindowBAOpen", "WindowBAClose"},
          {"tradeBA", "TradeBAOpen", "TradeBAClose"},
          {"windowfree", "WindowFreeOpen", "WindowFreeClose"},
          {"tradeFree", "TradeFreeOpen", "TradeFreeClose"},
          {"windowduty", "WindowdutyOpen", "WindowdutyClose"},
          {"tradeDuty", "TradeDutyOpen", "TradeDutyClose"}}},
        {"Merch",
         {{"windowbolota", "OpenBolota", "CloseBolota"},
          {"windowsvalka", "OpenSvalka", "CloseSvalka"},
          {"windowdolina", "OpenDolina", "CloseDolina"},
          {"windowagroprom", "OpenAgroprom", "CloseAgroprom"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        json doc = {
            {"objects", json::array({{{"name", "Set"}, {"components", json::array({{{"type", c.type}}})}}})}};
        for (auto& [field, open, close] : c.windows) {
            // The field's name doubles as the name of its window, which starts hidden.
            doc["objects"][0]["components"][0][field] = field;
            doc["objects"].push_back({{"name", field}, {"active", false}});
        }
        load(doc);
        Component* set = scene().find("Set")->getComponent(c.type);
        for (auto& [field, open, close] : c.windows) {
            SCOPED_TRACE(open);
            reflect::callOperation(*set, open);
            // Every window is checked, so an operation wired to the wrong one is noticed: with
            // tradeCS open, windowcs must stay hidden. Comparing the pointers f2 and field works
            // because both come from the same table entries.
            for (auto& [f2, o2, c2] : c.windows) EXPECT_EQ(scene().find(f2)->activeSelf(), f2 == field) << f2;
            // Closing before the next row keeps one visible window the right expectation, whether
            // or not opening hides the others.
            reflect::callOperation(*set, close);
            EXPECT_FALSE(scene().find(field)->activeSelf());
        }
    }
}

TEST_F(PropsTest, ListPanelsKeepAtMostOneOpenAndCButtonClosesTheInventory) {
    load(json::parse(R"({"objects": [
        {"name": "F", "components": [{"type": "FButton", "fspisok": "S", "mspisok": "M", "tspisok": "T"}]},
        {"name": "S"}, {"name": "M"}, {"name": "T"}
    ]})"));
    // The panels are loaded active, so finding them closed after a frame shows that the component
    // hid them.
    frames(1);
    auto* f = scene().find("F")->getComponent<FButton>();
    // Joins the letters of the visible panels: two open at once would read SM and match no step.
    auto open = [&] {
        return std::string() + (scene().find("S")->activeSelf() ? "S" : "") +
               (scene().find("M")->activeSelf() ? "M" : "") + (scene().find("T")->activeSelf() ? "T" : "");
    };
    EXPECT_EQ(open(), "") << "all closed at creation";
    // Each operation toggles its own panel and closes the others: TOpen after MOpen leaves only T,
    // and a second TOpen leaves nothing open.
    const std::pair<const char*, const char*> steps[] = {{"SOpen", "S"}, {"MOpen", "M"}, {"TOpen", "T"},
                                                         {"TOpen", ""},  {"MOpen", "M"}, {"SOpen", "S"},
                                                         {"SOpen", ""}};
    for (auto [op, after] : steps) {
        reflect::callOperation(*f, op);
        EXPECT_EQ(open(), after) << op;
        // The flags follow the order S, M, T and must also drop when another panel's opening
        // closes theirs.
        EXPECT_EQ(f->flags[0], scene().find("S")->activeSelf());
        EXPECT_EQ(f->flags[1], scene().find("M")->activeSelf());
        EXPECT_EQ(f->flags[2], scene().find("T")->activeSelf());
    }
}

}  // namespace
}  // namespace pustosh::test
