// Cases: the draw table's edges, three goods per opening at the three drop points, an empty case
// that does nothing and draws nothing, the refill after `destroytime`, the open control shown only
// at a full case, and the nearest case (ties to the first found).
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/engine.hpp"
#include "support/engine_fixture.hpp"
#include "trade/case_open.hpp"

namespace pustosh::test {
namespace {

// The six ranges hold 6, 10, 15, 20, 25 and 25 draws, 101 in all, so every whole number from 0 to
// 100 has a slot and later slots are never less likely. A draw outside that range gives -1.
TEST(CaseDrawTable, EdgesSelectTheirTemplate) {
    const std::pair<int, int> cases[] = {{0, 0},  {5, 0},  {6, 1},  {15, 1}, {16, 2},  {30, 2},  {31, 3},
                                         {50, 3}, {51, 4}, {75, 4}, {76, 5}, {100, 5}, {-1, -1}, {101, -1}};
    for (auto [draw, slot] : cases) EXPECT_EQ(caseDrawSlot(draw), slot) << "draw " << draw;
}

class CaseTest : public EngineTest {
  protected:
    GameObject* body = nullptr;
    CaseOpen* box = nullptr;
    GameObject* control = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("world/walk.json");
        body = scene().find("Player");
        box = scene().find("Case")->getComponent<CaseOpen>();
        control = scene().find("OpenCase");
        frames(2);
    }
    // Frames must run after the move before the open control follows the new position.
    void moveTo(float x) {
        body->transform().setPosition({x, 1.0f, 0.0f});
        frames(3);
    }
    // Counts only scene roots, which is where an opening puts its goods; a pickup under a parent
    // would be missed.
    int goods() {
        int n = 0;
        for (GameObject* r : scene().roots())
            if (r && r->name.rfind("pickup_", 0) == 0) ++n;
        return n;
    }
};

TEST_F(CaseTest, OpeningDropsOneDrawnItemPerPointThenTheCaseRefills) {
    moveTo(10.0f);
    EXPECT_TRUE(control->activeSelf()) << "the open control shows at a full case";
    // Opened the way the player does it: the button on the body looks for the nearest case.
    body->getComponent<CaseButton>()->OpenCase();
    frames(1);
    ASSERT_EQ(goods(), 3);
    // The case keeps its last draws, so the expected goods are worked out from them and no fixed
    // seed is needed.
    const int draws[3] = {box->dropint1, box->dropint2, box->dropint3};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE("point " + std::to_string(p + 1));
        ASSERT_GE(draws[p], 0);
        ASSERT_LE(draws[p], 100);
        // `items` holds six templates per point, one point after another: a draw of 20 at the
        // second point is slot 2, so entry 1 * 6 + 2 = 8. The range checks above keep the slot
        // from being -1, which would index outside the list.
        const std::string tpl = box->items[static_cast<size_t>(p * 6 + caseDrawSlot(draws[p]))]->name();
        const std::string want = tpl.substr(tpl.rfind('/') + 1);  // "items/pickup_bread" -> "pickup_bread"
        bool found = false;
        for (GameObject* r : scene().roots())
            if (r && r->name == want &&
                r->transform().position() == box->points[static_cast<size_t>(p)]->transform().position())
                found = true;
        EXPECT_TRUE(found) << want << " at its point";
    }
    EXPECT_FALSE(box->caseisnotopenedyet);
    EXPECT_FALSE(scene().find("Case/Light")->activeSelf());
    frames(2);
    EXPECT_FALSE(control->activeSelf()) << "an empty case shows no open control";
    // An empty case does nothing and draws nothing.
    const int next = Random(engine->random()).range(0, 100);
    box->Open();
    frames(1);
    EXPECT_EQ(goods(), 3);
    EXPECT_EQ(engine->random().range(0, 100), next) << "no draw was taken";
    // Refilled after destroytime, the control comes back while the player still stands there.
    seconds(4.8f);
    EXPECT_FALSE(box->caseisnotopenedyet);
    seconds(0.3f);
    EXPECT_TRUE(box->caseisnotopenedyet);
    EXPECT_TRUE(scene().find("Case/Light")->activeSelf());
    EXPECT_TRUE(control->activeSelf());
    moveTo(0.0f);
    EXPECT_FALSE(control->activeSelf()) << "leaving hides the control";
}

TEST_F(CaseTest, TheNearestCaseIsOpenedAndTiesGoToTheFirstFound) {
    load(nlohmann::json::parse(R"({"objects": [
        {"name": "Button", "position": [0, 0], "components": [{"type": "CaseButton"}]},
        {"template": "trade/case", "name": "A", "position": [5, 0]},
        {"template": "trade/case", "name": "B", "position": [-5, 0]},
        {"template": "trade/case", "name": "C", "position": [9, 0]}
    ]})"));
    auto* button = scene().find("Button")->getComponent<CaseButton>();
    // The button stands at 0, so A and B are both 5 away and C is 9 away.
    EXPECT_EQ(button->FindClosestCase(), scene().find("A")) << "A and B are as near: A was found first";
    button->OpenCase();
    EXPECT_FALSE(scene().find("A")->getComponent<CaseOpen>()->caseisnotopenedyet);
    EXPECT_TRUE(scene().find("B")->getComponent<CaseOpen>()->caseisnotopenedyet);
    // From 8, C is 1 away, A 3 and B 13. The emptied A plays no part in this result.
    scene().find("Button")->transform().setPosition({8, 0, 0});
    frames(1);
    EXPECT_EQ(button->closestcase.get(), scene().find("C")) << "each frame looks again";
    // Inactive cases are not found by the search, so all three have to be switched off to leave it
    // empty-handed.
    for (const char* n : {"A", "B", "C"}) scene().find(n)->setActive(false);
    frames(1);
    EXPECT_EQ(button->closestcase.get(), scene().find("C")) << "no case found: the last one is kept";
}

}  // namespace
}  // namespace pustosh::test
