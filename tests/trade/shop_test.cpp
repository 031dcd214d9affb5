// The shop on the shipped shop window: buying with one short of and exactly the price in each
// currency, a second press never charging again, the load showing owned items without touching
// the balance, the tabs; the skin panels and managers (a chosen skin showing on its gun in the
// player's hands), the faction marks and the 50-coin unlock.
#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"
#include "state/shop_buy.hpp"
#include "support/engine_fixture.hpp"
#include "trade/faction_marks.hpp"
#include "trade/shop_panels.hpp"
#include "trade/skin_manager.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// The shop's flags and the currencies are statics that outlive a scene, while the window only
// displays them. Tests therefore set them before open() when the load should pick them up.
class ShopTest : public EngineTest {
  protected:
    ShopBuy* shop = nullptr;
    void open() {
        load(json::parse(R"({"objects": [{"template": "trade/shop_window", "name": "ShopWindow"}]})"));
        shop = scene().find("ShopWindow")->getComponent<ShopBuy>();
        // A failed assertion here leaves only open(), not the test that called it.
        ASSERT_NE(shop, nullptr);
        frames(1);
    }
    // The first five items sit on the armor panel and the rest on the weapons panel. An item whose
    // object is X has its tile at XTile, holding X (for sale) and Xbn (owned).
    GameObject* tileObject(int i, const char* suffix) {
        const ShopItem& it = kShopItems[i];
        const char* panel = i < 5 ? "armor" : "weapons";
        return scene().find(std::string("ShopWindow/Panels/") + panel + "/" + it.object + "Tile/" +
                            it.object + suffix);
    }
    // Both objects are checked, so a tile that shows both or neither does not count as owned.
    bool ownedShown(int i) { return tileObject(i, "bn")->activeSelf() && !tileObject(i, "")->activeSelf(); }
};

TEST_F(ShopTest, EveryItemSellsForExactlyItsPriceInItsCurrencyOnce) {
    for (int i = 0; i < ShopBuy::kItems; ++i) {
        const ShopItem& it = kShopItems[i];
        SCOPED_TRACE(it.buy);
        // Without this the 5000 left by the previous item would still be there, and its flag too.
        // It also puts the other currency back to 0, which the last check of the loop relies on.
        reflect::Registry::instance().resetStatics();
        open();
        *it.currency = it.price - 1;
        // The operation is called by its name from the item table, so a row whose name, price,
        // currency and flag do not belong together fails here.
        reflect::callOperation(*shop, it.buy);
        EXPECT_FALSE(*it.flag);
        EXPECT_EQ(*it.currency, it.price - 1);
        EXPECT_FALSE(ownedShown(i));
        *it.currency = it.price;
        reflect::callOperation(*shop, it.buy);
        EXPECT_TRUE(*it.flag);
        EXPECT_EQ(*it.currency, 0);
        EXPECT_TRUE(ownedShown(i));
        // Pressed again with money to spare: nothing more is taken.
        *it.currency = 5000;
        reflect::callOperation(*shop, it.buy);
        EXPECT_EQ(*it.currency, 5000);
        // The other currency is never touched.
        int* other = it.currency == &PlayerDispatch::money ? &PlayerDispatch::bolt : &PlayerDispatch::money;
        // Still at the 0 it was reset to: a purchase charged to the wrong currency would have
        // changed it.
        EXPECT_EQ(*other, 0);
    }
}

TEST_F(ShopTest, TheLoadShowsOwnedItemsAndLeavesTheBalance) {
    // Set before open(), so the window meets items that are already owned and has to show them
    // without selling them again.
    ShopBuy::aksufirebool = true;
    ShopBuy::svdblackbool = true;
    PlayerDispatch::money = 123;
    PlayerDispatch::bolt = 4;
    open();
    // The wait lets a charge made shortly after opening show up as well, not just one made in the
    // first frame.
    seconds(1.1f);
    EXPECT_EQ(PlayerDispatch::money, 123);
    EXPECT_EQ(PlayerDispatch::bolt, 4);
    EXPECT_TRUE(ownedShown(5));   // aksufire
    EXPECT_TRUE(ownedShown(16));  // svdblack
    EXPECT_FALSE(ownedShown(0));  // cs for sale
    // Back shows an item for sale again without touching its flag.
    reflect::callOperation(*shop, "AKSUFireBack");
    EXPECT_FALSE(ownedShown(5));
    // The flag is what records ownership; the tile is only its display, and Back changes the
    // display alone.
    EXPECT_TRUE(ShopBuy::aksufirebool);
}

TEST_F(ShopTest, TabsShowOnePanel) {
    open();
    auto* tabs = scene().find("ShopWindow")->getComponent<Shop>();
    // The two lists go by index: ops[t] must open names[t]. They are not spelt alike, as Coins
    // opens the radcoins panel.
    const char* names[] = {"weapons", "armor", "cases", "bundles", "cards", "radcoins"};
    const char* ops[] = {"Weapons", "Armor", "Cases", "Bundles", "Cards", "Coins"};
    for (int t = 0; t < 6; ++t) {
        reflect::callOperation(*tabs, ops[t]);
        // All six panels are checked after each press, so a tab that fails to hide the previous
        // panel is caught.
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(scene().find(std::string("ShopWindow/Panels/") + names[p])->activeSelf(), p == t)
                << ops[t];
    }
}

TEST_F(ShopTest, TheFiftyCoinUnlockTakesFiftyOnce) {
    open();
    auto* donate = scene().find("ShopWindow/Panels/radcoins/Unlock")->getComponent<BuyDonate>();
    // Looked up once and read again after the purchase, so the unlock has to hide the lock and not
    // destroy it.
    GameObject* lock = scene().find("ShopWindow/Panels/radcoins/Stash/Lock");
    PlayerDispatch::coins = 49;
    donate->Buy();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_EQ(PlayerDispatch::coins, 49);
    PlayerDispatch::coins = 50;
    donate->Buy();
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(PlayerDispatch::coins, 0);
    // With the lock already gone, 80 coins would cover another 50, so an unchanged balance shows
    // that the second press takes nothing.
    PlayerDispatch::coins = 80;
    donate->Buy();
    EXPECT_EQ(PlayerDispatch::coins, 80);
}

TEST_F(ShopTest, SkinsPanelFollowsTheLoadoutGun) {
    struct Case {
        int gun;
        const char* shown;
    };
    // Guns 4, 16 and 0 each have a panel; 17 and -1 stand for guns without one, where every panel
    // stays hidden.
    const Case cases[] = {{4, "aks"}, {16, "mfc"}, {0, "pm"}, {17, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        // The gun is set before the load because the window picks its panel as it starts.
        PlayerDispatch::gun = c.gun;
        load(json::parse(R"({"objects": [{"template": "trade/skins_window", "name": "SkinsWindow"}]})"));
        frames(1);
        int shown = 0;
        for (const char* p : {"pm", "aks", "mfc", "svd"}) {
            const bool on = scene().find(std::string("SkinsWindow/Panels/") + p)->activeSelf();
            // Adds 1 for each visible panel. The total is needed only where no panel is expected,
            // since the other cases compare every panel by name.
            shown += on;
            if (c.shown) {
                EXPECT_EQ(on, std::string(p) == c.shown) << p;
            }
        }
        if (!c.shown) {
            EXPECT_EQ(shown, 0);
        }
    }
}

TEST_F(ShopTest, AChosenSkinShowsOnItsGunInTheHands) {
    struct Case {
        int* index;
        int value;
        const char* gun;
        const char* skin;  // shown, the others hidden; null: none shown
    };
    // Values 1 to 3 pick the skin of that number; 0 and 4 lie on either side of that range and
    // show none.
    const Case cases[] = {{&PlayerDispatch::aksuskins, 2, "aksu", "Skin2"},
                          {&PlayerDispatch::mkaskins, 3, "mf", "Skin3"},
                          {&PlayerDispatch::svdskins, 1, "svd", "Skin1"},
                          {&PlayerDispatch::aksuskins, 0, "aksu", nullptr},
                          {&PlayerDispatch::mkaskins, 4, "mf", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gun) + " " + std::to_string(c.value));
        // Clears the choice made by the previous case, then the new one is set before the load so
        // that the rig starts with it.
        reflect::Registry::instance().resetStatics();
        *c.index = c.value;
        load(json::parse(R"({"objects": [{"template": "weapons/gun_rig", "name": "GunRig"}]})"));
        scene().find(std::string("GunRig/") + c.gun)->setActive(true);
        frames(1);
        for (const char* s : {"Skin1", "Skin2", "Skin3"}) {
            GameObject* o = scene().find(std::string("GunRig/") + c.gun + "/Skins/" + s);
            // Not every gun has all three skins, so one that is missing is passed over.
            if (!o) continue;
            // The null test has to come first, because comparing a string with a null pointer is
            // undefined.
            EXPECT_EQ(o->activeSelf(), c.skin && std::string(s) == c.skin) << s;
        }
    }
}

TEST_F(ShopTest, SkinManagerOperationsShowOneSkin) {
    // All three skins start hidden, so one that is visible was shown by an operation.
    load(json::parse(
        R"({"objects": [{"name": "Gun", "components": [{"type": "SkinManager", "skin1": "Gun/A", "skin2": "Gun/B", "skin3": "Gun/C"}],
        "children": [{"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false}]}]})"));
    auto* m = scene().find("Gun")->getComponent<SkinManager>();
    struct Step {
        const char* op;
        bool a, b, c;
    };
    // The order makes each step undo the one before: FirstSkin must also hide the B that
    // SecondSkin showed, and StandardSkin must hide C.
    const Step steps[] = {{"SecondSkin", false, true, false},
                          {"FirstSkin", true, false, false},
                          {"ThirdSkin", false, false, true},
                          {"StandardSkin", false, false, false}};
    for (const Step& s : steps) {
        reflect::callOperation(*m, s.op);
        EXPECT_EQ(scene().find("Gun/A")->activeSelf(), s.a) << s.op;
        EXPECT_EQ(scene().find("Gun/B")->activeSelf(), s.b) << s.op;
        EXPECT_EQ(scene().find("Gun/C")->activeSelf(), s.c) << s.op;
    }
}

TEST_F(ShopTest, FactionMarksShowTheLastSetInTheirOrder) {
    const char* doc =
        R"({"objects": [{"name": "Marks", "components": [{"type": "Galochki", "neutral": "Marks/N",
        "cs": "Marks/CS", "bandit": "Marks/B", "freedom": "Marks/F", "duty": "Marks/D", "military": "Marks/M", "merc": "Marks/ME"}],
        "children": [{"name": "N"}, {"name": "CS"}, {"name": "B"}, {"name": "F"}, {"name": "D"}, {"name": "M"}, {"name": "ME"}]}]})";
    load(json::parse(doc));
    auto* g = scene().find("Marks")->getComponent<Galochki>();
    // Both operations set static flags, and choosing Neutral does not clear the one for CS. Right
    // after the press the neutral mark shows, as it was chosen last.
    reflect::callOperation(*g, "CS");
    reflect::callOperation(*g, "Neutral");
    EXPECT_TRUE(scene().find("Marks/N")->activeSelf());
    EXPECT_FALSE(scene().find("Marks/CS")->activeSelf());
    // A new scene has only the flags to go by, not the order of the presses. With both set, the
    // mark later in the component's order wins, so CS shows although Neutral was pressed last.
    load(json::parse(doc));
    frames(1);
    EXPECT_TRUE(scene().find("Marks/CS")->activeSelf());
    EXPECT_FALSE(scene().find("Marks/N")->activeSelf());
    // The neutral flag is still set, so its mark is hidden by the order of the marks and not by a
    // lost flag.
    EXPECT_TRUE(Galochki::neutralb);
}

}  // namespace
}  // namespace pustosh::test
