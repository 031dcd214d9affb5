// The shipped controllers of the character and its display: the parameters the player sets
// exist, and the death clip ends by running the death outcome.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator_controller.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Reads the shipped animator controllers as data, playing no clip, and holds them to the parameter
// names the player sets and to the one event that ends its death clip.
class PlayerControllersTest : public EngineTest {};

TEST_F(PlayerControllersTest, EveryParameterThePlayerSetsIsDeclared) {
    struct Case {
        const char* controller;
        std::vector<const char*> params;
    };
    const Case cases[] = {
        {"player", {"isxodba", "isxodbaback", "isrunning", "isrunningback", "injuredplayer", "injuredback", "isdead"}},
        {"hud_indicator", {"injured", "irradiated", "infected"}},
        {"injured_overlay", {"injuredekran"}},
        {"death_screen", {"isdead"}},
    };
    for (const auto& c : cases) {
        auto ctrl = AnimatorController::load(engine->data(), c.controller);
        ASSERT_TRUE(ctrl) << c.controller;
        // The lookup gives an index, so 0 is a found parameter and a negative value means an
        // undeclared one.
        for (const char* p : c.params) EXPECT_GE(ctrl->findParameter(p), 0) << c.controller << ": " << p;
    }
}

TEST_F(PlayerControllersTest, TheDeathClipRunsUmiraetOnceAtItsEnd) {
    auto ctrl = AnimatorController::load(engine->data(), "player");
    const int death = ctrl->findState("Death");
    ASSERT_GE(death, 0);
    // The check above must come first: a negative index cast to size_t would become a huge one.
    const AnimState& st = ctrl->states[static_cast<size_t>(death)];
    EXPECT_FALSE(st.loop);
    ASSERT_EQ(st.events.size(), 1u);
    EXPECT_EQ(st.events[0].op, "Umiraet");
    // Placed at the full length of a clip that does not loop, the event comes when the clip is
    // over.
    EXPECT_FLOAT_EQ(st.events[0].time, st.length);
}

}  // namespace
}  // namespace pustosh::test
