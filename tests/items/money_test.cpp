// Money: the four cash pickups, the save terminal and its button, the wallet display, the
// second counter with its money bag, and the development test control.
#include <gtest/gtest.h>

#include <climits>

#include "items/money_counters.hpp"
#include "items/money_dev.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Drives the money objects of one loaded scene from outside: a test moves the player by position,
// presses buttons by operation name, runs frames, then compares counters with the labels drawn
// from them. Three amounts are kept apart: cash carried on the player, the stored balance in the
// static fields of PlayerDispatch, and the counter the bag feeds. SetUp must run first, because it
// loads the scene and fetches the player pointers the helpers and tests use.
class MoneyTest : public EngineTest {
  protected:
    GameObject* playerObj = nullptr;
    Player* pc = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("money/wallet.json");
        playerObj = scene().find("Player");
        pc = playerObj->getComponent<Player>();
        frames(1);
    }
    // The move is a jump, so nothing between the old place and x is touched; the frames afterwards
    // let the areas at the new place react.
    void walkTo(float x, GameObject* who = nullptr) {
        (who ? who : playerObj)->transform().setPosition({x, 1.05f, 0});
        frames(2);
    }
    const std::string& text(const char* path) { return scene().find(path)->getComponent<Text>()->text; }
    // A removed object counts as not shown, and so does one under an inactive parent.
    bool shown(const char* path) {
        GameObject* o = scene().find(path);
        return o && o->activeInHierarchy();
    }
    void click(const char* button) {
        // The press goes straight to the component and does not check that the button is visible,
        // so tests assert shown() first where that matters.
        reflect::callOperation(*scene().find(button)->getComponent("Button"), "click");
        frames(1);
    }
};

TEST_F(MoneyTest, EachCashPickupAddsItsWorthOnceAndIsGone) {
    struct Case {
        const char* pickup;
        float x;
        int worth;
    } cases[] = {{"One", 20, 1}, {"Five", 30, 5}, {"Twenty", 40, 20}, {"Hundred", 50, 100}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.pickup);
        // Reloads the scene for each row and refreshes playerObj and pc; pointers from the
        // previous row must not be used after this.
        SetUp();
        pc->money = 35;
        // Something else walking over the cash leaves it lying.
        GameObject& box = scene().createObject("Box");
        box.addComponent("Rigidbody2D");
        box.addComponent("BoxCollider2D");
        scene().bringToLife(box);
        walkTo(c.x, &box);
        ASSERT_NE(scene().find(c.pickup), nullptr);
        walkTo(c.x);
        EXPECT_EQ(pc->money, 35 + c.worth);
        EXPECT_EQ(text("Cash"), "$" + std::to_string(35 + c.worth));
        EXPECT_EQ(scene().find(c.pickup), nullptr) << "removed at once";
        // Steps off and back on to make a second entry, which would pay again if the pickup were
        // still there.
        walkTo(c.x - 5);
        walkTo(c.x);
        EXPECT_EQ(pc->money, 35 + c.worth) << "taken once";
    }
}

TEST_F(MoneyTest, SavingAtTheTerminalMovesAllCashIntoTheStoredBalance) {
    EXPECT_FALSE(shown("Terminal/Take"));
    walkTo(0);
    ASSERT_TRUE(shown("Terminal/Take")) << "the save button is shown at the terminal";
    // The repeated zero row presses with nothing to move. Negative cash lowers the balance: 1055 -
    // 5 = 1050. In the last row only 100 of the 300 fits below INT_MAX, so 200 stays carried.
    struct Step {
        int cash, stored;  // before the press
        int storedAfter;
    } steps[] = {
        {55, 1000, 1055}, {0, 1055, 1055}, {0, 1055, 1055}, {-5, 1055, 1050}, {300, INT_MAX - 100, INT_MAX}};
    for (const Step s : steps) {
        SCOPED_TRACE(std::to_string(s.cash) + " onto " + std::to_string(s.stored));
        pc->money = s.cash;
        PlayerDispatch::money = s.stored;
        click("Terminal/Take");
        EXPECT_EQ(PlayerDispatch::money, s.storedAfter);
        // What does not fit into the balance stays carried.
        const long long left = static_cast<long long>(s.cash) + s.stored - s.storedAfter;
        EXPECT_EQ(pc->money, left);
        EXPECT_EQ(text("Cash"), "$" + std::to_string(left));
        EXPECT_EQ(text("Wallet/Money"), " " + std::to_string(s.storedAfter));
    }
    walkTo(-20);
    EXPECT_FALSE(shown("Terminal/Take"));
}

TEST_F(MoneyTest, WalletShowsTheThreeStoredCurrencies) {
    PlayerDispatch::money = 1055;
    PlayerDispatch::bolt = 7;
    PlayerDispatch::coins = -3;
    // The wallet picks up the static values during a frame, so its fields and labels are read only
    // after one.
    frames(1);
    auto* w = scene().find("Wallet")->getComponent<MoneyMain>();
    EXPECT_EQ(w->moneyint, 1055);
    EXPECT_EQ(w->boltint, 7);
    EXPECT_EQ(w->coinsint, -3);
    EXPECT_EQ(text("Wallet/Money"), " 1055");
    EXPECT_EQ(text("Wallet/Bolt"), " 7");
    EXPECT_EQ(text("Wallet/Coins"), " -3");
}

TEST_F(MoneyTest, MoneyBagAddsThreeHundredFiftyToTheSecondCounterOnly) {
    // This counter is separate from pc->money: 150 at the start, 150 + 350 = 500 after the bag.
    auto* counter = playerObj->getComponent<Money>();
    EXPECT_EQ(counter->currentAmmo, 150);
    EXPECT_EQ(text("Bag"), "$150");
    EXPECT_FALSE(shown("MoneyBag/Take"));
    walkTo(10);
    ASSERT_TRUE(shown("MoneyBag/Take"));
    click("MoneyBag/Take");
    EXPECT_EQ(counter->currentAmmo, 500);
    EXPECT_EQ(text("Bag"), "$500");
    EXPECT_EQ(pc->money, 0) << "the carried cash does not see the bag";
    EXPECT_EQ(scene().find("MoneyBag"), nullptr);
    // Walking off and back: the bag is gone, nothing more to take.
    walkTo(-20);
    walkTo(10);
    EXPECT_EQ(counter->currentAmmo, 500);
    // Nor does the save terminal see the counter.
    walkTo(0);
    click("Terminal/Take");
    EXPECT_EQ(PlayerDispatch::money, 0);
}

TEST_F(MoneyTest, TestControlAddsCurrencyAndExperienceClimbsToOnePast85000) {
    auto* t = scene().find("Dev")->getComponent<Testmoney>();
    EXPECT_FALSE(t->pressed);
    frames(3);
    EXPECT_EQ(PlayerDispatch::exp, 0) << "nothing before the first press";
    reflect::callOperation(*t, "TestMoneyAdd");
    // Two presses without a frame between them: each adds 3000 money, 20 bolts and 20 coins, and
    // pressed stays set rather than toggling.
    reflect::callOperation(*t, "TestMoneyAdd");
    EXPECT_EQ(PlayerDispatch::money, 6000);
    EXPECT_EQ(PlayerDispatch::bolt, 40);
    EXPECT_EQ(PlayerDispatch::coins, 40);
    EXPECT_TRUE(t->pressed);
    frames(5);
    EXPECT_EQ(PlayerDispatch::exp, 5) << "one a frame";
    // Starting at 84998, three frames give 84999, 85000 and 85001; the last two frames add
    // nothing.
    PlayerDispatch::exp = 84998;
    frames(5);
    EXPECT_EQ(PlayerDispatch::exp, 85001) << "stops one above 85000";
}

}  // namespace
}  // namespace pustosh::test
