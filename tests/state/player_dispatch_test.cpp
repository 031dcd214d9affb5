// The game state record: start values, the selection operations of the menu and the sign-out reset.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "state/player_dispatch.hpp"
#include "state/shop_buy.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using reflect::Registry;
using json = nlohmann::json;

// Names without their class prefix, which the helpers add. The sign-out test numbers the fields in
// this order, and a field left out of these lists is not covered by any snapshot comparison.
const std::vector<std::string> kIntFields = {"armor",    "faction",  "gun",      "money",    "bolt",
                                             "coins",    "aksuskins", "mkaskins", "svdskins", "vssskins",
                                             "valskins", "lkaskins", "anskins",  "mpfskins", "exp"};
// Signing out clears the first eleven of these and leaves the last six alone.
const std::vector<std::string> kShopFlagNames = {
    "aksufirebool", "aksuanimebool", "aksulisichkibool", "mkarozbool", "mkawhitebool", "mkaorangebool",
    "csbool",       "banditbool",    "freedombool",      "dutybool",   "militarybool", "mpfsnakebool",
    "angoblinbool", "lkagreenbool",  "vallisbool",       "vssgreenbool", "svdblackbool"};

// An unregistered name fails the test but yields a null value, so the rest of a snapshot is still
// read and reported.
json readStatic(const std::string& name) {
    const auto* f = Registry::instance().findStatic(name);
    EXPECT_NE(f, nullptr) << name << " is not registered";
    return f ? f->get() : json();
}
// The name must be a registered one, since the lookup result is used directly.
void writeStatic(const std::string& name, const json& v) { Registry::instance().findStatic(name)->set(v); }

// Every record field and ownership flag, by registered name.
std::map<std::string, json> snapshot() {
    // Values are kept as JSON so that integers and flags share one map and two whole states
    // compare with a single ==.
    std::map<std::string, json> out;
    for (auto& f : kIntFields) out["PlayerDispatch." + f] = readStatic("PlayerDispatch." + f);
    out["PlayerDispatch.canexchangeinfowithcloud"] = readStatic("PlayerDispatch.canexchangeinfowithcloud");
    for (auto& f : kShopFlagNames) out["ShopBuy." + f] = readStatic("ShopBuy." + f);
    return out;
}

class PlayerDispatchTest : public EngineTest {
protected:
    // Adds the component by its registered name and brings it to life, so that operations are
    // called on a live component.
    Component& dispatch() {
        GameObject& o = scene().createObject("Dispatch");
        Component* c = o.addComponent("PlayerDispatch");
        EXPECT_NE(c, nullptr);
        scene().bringToLife(o);
        return *c;
    }
};

TEST_F(PlayerDispatchTest, EveryFieldStartsAtZeroAndResetBringsItBack) {
    // Both forms are accepted because JSON does not treat the number 0 and false as equal.
    for (auto& [name, value] : snapshot()) EXPECT_TRUE(value == 0 || value == false) << name << " = " << value;
    // One integer, one ownership flag and the cloud flag are changed, so that the reset is tried
    // on both classes and both kinds of value.
    PlayerDispatch::exp = 70;
    ShopBuy::svdblackbool = true;
    PlayerDispatch::canexchangeinfowithcloud = true;
    Registry::instance().resetStatics();
    EXPECT_EQ(PlayerDispatch::exp, 0);
    EXPECT_FALSE(ShopBuy::svdblackbool);
    EXPECT_FALSE(PlayerDispatch::canexchangeinfowithcloud);
}

// One operation, the PlayerDispatch field it sets (without the prefix) and the value it stores
// there.
struct SelectionCase {
    const char* op;
    const char* field;
    int value;
};

// The 36 selection operations as the menu's controls name them.
const SelectionCase kSelections[] = {
    {"Neutral", "faction", 0},     {"CS", "faction", 1},          {"Bandit", "faction", 2},
    {"Freedom", "faction", 3},     {"Duty", "faction", 4},        {"Military", "faction", 5},
    {"Merc", "faction", 6},        {"PM", "gun", 0},              {"Glock", "gun", 1},
    {"MPF", "gun", 2},             {"AKSU", "gun", 3},            {"AK", "gun", 4},
    {"AN", "gun", 5},              {"MF", "gun", 6},              {"Lka", "gun", 7},
    {"Groza", "gun", 8},           {"Val", "gun", 9},             {"VSS", "gun", 10},
    {"PKM", "gun", 11},            {"TOZ", "gun", 12},            {"SVD", "gun", 13},
    {"MSR", "gun", 14},            {"Gauss", "gun", 15},          {"MFC", "gun", 16},
    {"AKSUFire", "aksuskins", 1},  {"AKSUAnime", "aksuskins", 2}, {"AKSULisichki", "aksuskins", 3},
    {"MKAWhite", "mkaskins", 1},   {"MKAPink", "mkaskins", 2},    {"MKAOrange", "mkaskins", 3},
    {"MPFSnake", "mpfskins", 1},   {"ANGoblin", "anskins", 1},    {"LkaGreen", "lkaskins", 1},
    {"SVDBlack", "svdskins", 1},   {"VSSGreen", "vssskins", 1},   {"VALLis", "valskins", 1},
};

TEST_F(PlayerDispatchTest, EachSelectionStoresItsOneValueAndTouchesNothingElse) {
    Component& d = dispatch();
    for (const auto& c : kSelections) {
        SCOPED_TRACE(c.op);
        // Clears what the previous selection stored, so each case stands alone.
        Registry::instance().resetStatics();
        // Start from a value no operation stores, so that the 0 of Neutral and PM shows too.
        writeStatic(std::string("PlayerDispatch.") + c.field, 99);
        // The M4Custom is a loadout once bought (its refusal is tested with the purchase).
        if (std::string(c.op) == "MFC") writeStatic("Guns.mfc", true);
        // Taken after the preparation above, so the 99 belongs to the starting state and does not
        // count as a change.
        auto before = snapshot();
        reflect::callOperation(d, c.op);
        auto after = snapshot();
        const std::string key = std::string("PlayerDispatch.") + c.field;
        EXPECT_EQ(after[key], c.value);
        // Puts the one expected change back, so any difference that remains lies in another field.
        // For Glock, gun goes from 99 to 1, is checked, and is set to 99 again before the maps are
        // compared.
        after[key] = before[key];
        EXPECT_EQ(after, before) << "another field changed";
    }
    // Exactly these selections and LogOut: no stray or missing operation names.
    EXPECT_EQ(d.type()->ops.size(), std::size(kSelections) + 1);
}

TEST_F(PlayerDispatchTest, SkinSelectionsNeverGoBackToStandard) {
    Component& d = dispatch();
    reflect::callOperation(d, "AKSULisichki");
    reflect::callOperation(d, "AKSUFire");
    EXPECT_EQ(PlayerDispatch::aksuskins, 1);  // the last choice wins; nothing sets 0 again
    EXPECT_EQ(PlayerDispatch::mkaskins, 0);
}

TEST_F(PlayerDispatchTest, LogOutClearsExactlyTheCurrenciesExperienceAndElevenFlags) {
    Component& d = dispatch();
    int n = 1;
    // Gives every field its own nonzero value, from armor = 1 to exp = 15, so a field wrongly
    // cleared or overwritten with another's value shows up.
    for (auto& f : kIntFields) writeStatic("PlayerDispatch." + f, n++);
    writeStatic("PlayerDispatch.canexchangeinfowithcloud", true);
    for (auto& f : kShopFlagNames) writeStatic("ShopBuy." + f, true);
    // Built from the filled state with only the cleared entries changed, so everything not named
    // below must keep its value: gun stays 3, while money goes from 4 to 0.
    auto expected = snapshot();
    for (const char* f : {"exp", "money", "bolt", "coins"}) expected[std::string("PlayerDispatch.") + f] = 0;
    for (const char* f : {"aksufirebool", "aksuanimebool", "aksulisichkibool", "mkarozbool", "mkawhitebool",
                          "mkaorangebool", "csbool", "banditbool", "freedombool", "dutybool", "militarybool"})
        expected[std::string("ShopBuy.") + f] = false;

    reflect::callOperation(d, "LogOut");
    EXPECT_EQ(snapshot(), expected);
    EXPECT_TRUE(PlayerDispatch::canexchangeinfowithcloud);  // never cleared in a run
    EXPECT_TRUE(ShopBuy::svdblackbool);

    reflect::callOperation(d, "LogOut");  // a second sign-out changes nothing more
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(PlayerDispatchTest, TheRecordOutlivesASceneLoad) {
    Component& d = dispatch();
    reflect::callOperation(d, "Freedom");
    reflect::callOperation(d, "Gauss");
    PlayerDispatch::canexchangeinfowithcloud = true;
    // The values are static members, not part of the component, so replacing the scene must leave
    // them as they were. The component reference is not used after this point.
    engine->newScene("next");
    frames(2);
    EXPECT_EQ(PlayerDispatch::faction, 3);
    EXPECT_EQ(PlayerDispatch::gun, 15);
    EXPECT_TRUE(PlayerDispatch::canexchangeinfowithcloud);
}

}  // namespace
}  // namespace pustosh::test
