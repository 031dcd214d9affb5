// Take buttons and the equipment panel: showing and hiding, the panel closed from its early
// creation step, toggling with another panel behind "CharList", the same panel behind
// "CharList" (shown, closed at once, marked open while hidden), and the shipped panel template.
#include <gtest/gtest.h>

#include "platform/ui/widgets.hpp"
#include "state/take_buttons.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

class TakeButtons : public EngineTest {};

TEST_F(TakeButtons, ActiveOnShowsActiveOffHidesAndRepeatsChangeNothing) {
    struct Case {
        bool shown;
        const char* op;
        bool after;
    };
    const Case cases[] = {{false, "ActiveOn", true},
                          {true, "ActiveOn", true},
                          {true, "ActiveOff", false},
                          {false, "ActiveOff", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + (c.shown ? " on a shown button" : " on a hidden button"));
        json doc = json::parse(R"({"objects": [
            {"name": "Take", "tag": "AKbutton", "components": [{"type": "ButtonSetActive", "button": "Take/Button"}],
             "children": [{"name": "Button"}]}
        ]})");
        doc["objects"][0]["children"][0]["active"] = c.shown;
        load(doc);
        reflect::callOperation(*scene().findWithTag("AKbutton")->getComponent("ButtonSetActive"), c.op);
        EXPECT_EQ(scene().find("Take/Button")->activeSelf(), c.after);
    }
}

// Two panels, A and B, each with its toggle; "CharList" refers to the one named in `charList`
// (or there is no CharList object at all when it is empty).
class Panels : public EngineTest {
  protected:
    ItemsCharOpen* a = nullptr;
    ItemsCharOpen* b = nullptr;
    GameObject* panelA = nullptr;
    GameObject* panelB = nullptr;

    void make(const std::string& charList, bool startOpen = false) {
        json doc = json::parse(R"({"objects": [
            {"name": "A", "components": [{"type": "ItemsCharOpen", "itemchar": "A/Panel"}], "children": [{"name": "Panel"}]},
            {"name": "B", "components": [{"type": "ItemsCharOpen", "itemchar": "B/Panel"}], "children": [{"name": "Panel"}]}
        ]})");
        if (startOpen)
            for (auto& o : doc["objects"]) o["components"][0]["ischaropened"] = true;
        if (!charList.empty())
            doc["objects"].push_back(
                {{"name", "CharList"},
                 {"tag", "CharList"},
                 {"components", json::array({{{"type", "CharClose"}, {"item", charList}}})}});
        load(doc);
        a = scene().find("A")->getComponent<ItemsCharOpen>();
        b = scene().find("B")->getComponent<ItemsCharOpen>();
        panelA = scene().find("A/Panel");
        panelB = scene().find("B/Panel");
    }
};

TEST_F(Panels, StartClosedFromTheEarlyCreationStep) {
    make("B", true);
    // Brought to life, before any frame: the panels are hidden and marked closed.
    EXPECT_FALSE(a->ischaropened);
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_FALSE(b->ischaropened);
    EXPECT_FALSE(panelB->activeSelf());
}

TEST_F(Panels, OpeningOnePanelClosesTheOneBehindCharList) {
    make("B");
    panelB->setActive(true);  // B shown and marked open by other means
    b->ischaropened = true;
    a->Char();
    EXPECT_TRUE(panelA->activeSelf());
    EXPECT_TRUE(a->ischaropened);
    EXPECT_FALSE(panelB->activeSelf());
    EXPECT_FALSE(b->ischaropened);
    // Opening B itself runs into its own CharList; A is left as it was.
    b->Char();
    EXPECT_FALSE(panelB->activeSelf());
    EXPECT_TRUE(b->ischaropened);
    EXPECT_TRUE(panelA->activeSelf());
    a->Char();
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_FALSE(a->ischaropened);
}

TEST_F(Panels, CharListOnTheSamePanelShowsClosesAndMarksOpenWhileHidden) {
    make("A");
    struct Step {
        bool shown, marked;
    };
    const Step steps[] = {{false, true}, {false, false}, {false, true}, {false, false}};
    for (const Step& s : steps) {
        a->Char();
        EXPECT_EQ(panelA->activeSelf(), s.shown);
        EXPECT_EQ(a->ischaropened, s.marked);
    }
}

TEST_F(Panels, WithoutCharListAToggleOpensAndCloses) {
    make("");
    a->Char();
    EXPECT_TRUE(panelA->activeSelf());
    EXPECT_TRUE(a->ischaropened);
    a->Char();
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_FALSE(a->ischaropened);
}

TEST_F(Panels, CloseOfAClosedPanelChangesNothing) {
    make("A");
    CharClose* close = scene().findWithTag("CharList")->getComponent<CharClose>();
    close->Close();
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_FALSE(a->ischaropened);
    a->Char();  // hidden but marked open
    close->Close();
    EXPECT_FALSE(panelA->activeSelf());
    EXPECT_TRUE(a->ischaropened);
}

// The shipped panel: its CharList starts hidden, so the toggle opens and closes the panel; once
// CharList is shown (inside an open inventory) the toggle can no longer show it.
TEST_F(TakeButtons, ShippedEquipmentPanelTogglesFromItsButton) {
    // The closer of the equipment panel lives in the backpack window, pointed at it by the scene.
    load(json::parse(R"({"objects": [{"template": "controls/equipment", "name": "Equipment"},
        {"template": "items/inventory_window", "name": "Backpack", "active": false,
         "override": {"CharList:CharClose.item": "Equipment"}}]})"));
    GameObject* panel = scene().find("Equipment/Panel");
    Button* toggle = scene().find("Equipment/Toggle")->getComponent<Button>();
    ItemsCharOpen* open = scene().find("Equipment")->getComponent<ItemsCharOpen>();
    ASSERT_TRUE(panel && toggle && open);
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
    auto click = [&](Button* b) {
        b->press();
        b->release(true);
        frames(1);
    };
    click(toggle);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(open->ischaropened);
    click(scene().find("Equipment/Panel/Close")->getComponent<Button>());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(open->ischaropened);

    click(toggle);
    scene().find("Backpack")->setActive(true);  // the backpack opens and closes the panel
    scene().findWithTag("CharList")->getComponent<CharClose>()->Close();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(open->ischaropened);
    click(toggle);  // while CharList is found, the toggle only marks the panel open
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(open->ischaropened);
}

}  // namespace
}  // namespace pustosh::test
