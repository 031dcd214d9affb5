// Every purchase of a merchant window on the shipped player rig, with one coin too few and with
// exactly the price: the notice and nothing charged, then the suit worn, the gun carried or the
// item pickup lying at the delivery point with the cash spent; the notices' 2 seconds; buying what is
// already worn or carried; a suit worn before but not now sold again.
#include <gtest/gtest.h>

#include <string>

#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/reflect/registry.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"
#include "trade/merch_options.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh::test {
namespace {

class MerchOptionsTest : public EngineTest {
  protected:
    Player* player = nullptr;
    ArmorChanger* suits = nullptr;
    WeaponChange* guns = nullptr;
    MerchOptions* merch = nullptr;
    GameObject* notEnough = nullptr;
    GameObject* alreadyHave = nullptr;
    GameObject* buyPoint = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        load(nlohmann::json::parse(R"({"objects": [
            {"template": "player_rig", "name": "PlayerRig", "position": [0, 0]},
            {"template": "trade/trader_duty", "name": "Trader", "position": [20, 0]}
        ]})"));
        frames(2);
        GameObject* p = scene().find("PlayerRig/Player");
        player = p->getComponent<Player>();
        suits = p->getComponent<ArmorChanger>();
        guns = p->getComponent<WeaponChange>();
        merch = scene().find("Trader/Trade")->getComponent<MerchOptions>();
        notEnough = scene().find("Trader/Trade/NotEnough");
        alreadyHave = scene().find("Trader/Trade/AlreadyHave");
        buyPoint = scene().find("Trader/BuyPoint");
    }
    void buy(const char* op) { reflect::callOperation(*merch, op); }
    size_t goodsAtBuyPoint() {
        size_t n = 0;
        for (GameObject* r : scene().roots())
            if (r && r->name.rfind("pickup_", 0) == 0 &&
                r->transform().position() == buyPoint->transform().position())
                ++n;
        return n;
    }
    bool owns(const MerchPurchase& row) {
        if (row.kind == MerchPurchase::Suit) return suits->worn(suitByCode(row.goods));
        return guns->flags[static_cast<size_t>(gunByFirearm(row.goods))];
    }
};

TEST_F(MerchOptionsTest, EveryPurchaseWithTooLittleAndWithExactlyEnoughCash) {
    for (const MerchPurchase& row : kMerchPurchaseTable) {
        SCOPED_TRACE(row.op);
        notEnough->setActive(false);
        alreadyHave->setActive(false);
        const size_t goods = goodsAtBuyPoint();
        const bool item = row.kind == MerchPurchase::Item;
        if (!item) {
            ASSERT_FALSE(owns(row)) << "the starting suit and gun are not on sale";
        }
        player->money = row.price - 1;
        buy(row.op);
        EXPECT_TRUE(notEnough->activeSelf());
        EXPECT_FALSE(alreadyHave->activeSelf());
        EXPECT_EQ(player->money, row.price - 1) << "nothing charged";
        frames(1);
        EXPECT_EQ(goodsAtBuyPoint(), goods);
        if (!item) {
            EXPECT_FALSE(owns(row));
        }
        notEnough->setActive(false);
        player->money = row.price;
        buy(row.op);
        frames(1);
        EXPECT_FALSE(notEnough->activeSelf());
        EXPECT_EQ(player->money, 0);
        if (item) {
            EXPECT_EQ(goodsAtBuyPoint(), goods + 1) << "one item pickup at the delivery point";
            continue;
        }
        EXPECT_TRUE(owns(row)) << "worn or carried at once";
        // Again with enough cash: already worn or carried, nothing charged.
        player->money = row.price + 5;
        buy(row.op);
        EXPECT_TRUE(alreadyHave->activeSelf());
        EXPECT_FALSE(notEnough->activeSelf());
        EXPECT_EQ(player->money, row.price + 5);
        // And with too little: short of cash wins over already having it.
        alreadyHave->setActive(false);
        player->money = row.price - 1;
        buy(row.op);
        EXPECT_TRUE(notEnough->activeSelf());
        EXPECT_FALSE(alreadyHave->activeSelf());
    }
}

TEST_F(MerchOptionsTest, NoticesHideTwoSecondsAfterEachFailedPurchase) {
    player->money = 0;
    buy("EDBuy");
    seconds(1.0f);
    buy("EDBuy");  // a second failure schedules a second hide
    seconds(0.96f);
    EXPECT_TRUE(notEnough->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(notEnough->activeSelf()) << "hidden 2 s after the first failure";
    notEnough->setActive(true);
    seconds(1.0f);
    EXPECT_FALSE(notEnough->activeSelf()) << "the second pending hide";
    player->money = 300;
    buy("AKBuy");
    EXPECT_EQ(player->money, 0);
    player->money = 500;
    buy("AKBuy");
    seconds(1.9f);
    EXPECT_TRUE(alreadyHave->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(alreadyHave->activeSelf());
    EXPECT_EQ(player->money, 500);
}

TEST_F(MerchOptionsTest, ASuitWornBeforeButNotNowIsSoldAgainAndTheOldGunIsDropped) {
    const size_t before = scene().roots().size();
    player->money = 300 + 450;
    buy("ZDBuy");
    buy("SDBuy");
    EXPECT_TRUE(suits->worn(suitByCode("SD")));
    EXPECT_FALSE(suits->worn(suitByCode("ZD")));
    player->money = 300;
    buy("ZDBuy");
    EXPECT_TRUE(suits->worn(suitByCode("ZD")));
    EXPECT_EQ(player->money, 0);
    // The gun carried before a purchase falls as a pickup.
    const int carried = guns->carried();
    ASSERT_GE(carried, 0);
    player->money = 750;
    buy("GrozaBuy");
    frames(1);
    EXPECT_TRUE(guns->flags[static_cast<size_t>(gunByFirearm("Groza"))]);
    bool dropped = false;
    for (size_t i = before; i < scene().roots().size(); ++i)
        if (GameObject* r = scene().roots()[i];
            r && r->name == std::string("pickup_") + kGuns[carried].object)
            dropped = true;
    EXPECT_TRUE(dropped) << "a pickup of " << kGuns[carried].firearm << " where the player stands";
}

}  // namespace
}  // namespace pustosh::test
