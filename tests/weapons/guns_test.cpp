// The M4Custom purchase: price, once only, its writes, its marker, and the loadout lock.
#include <gtest/gtest.h>

#include "account/account_support.hpp"
#include "platform/reflect/registry.hpp"
#include "state/player_dispatch.hpp"
#include "weapons/guns.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// Signs in as "p", sets up a Guns object with its Block child, and checks a purchase from three
// sides: the static game state, the Block's visibility and the paths written to the cloud
// database. Guns::mfc links them, as it decides whether the gun can be chosen and whether the
// Block still shows.
class GunsTest : public AccountTest {
  protected:
    Guns* guns = nullptr;
    GameObject* block = nullptr;
    void SetUp() override {
        AccountTest::SetUp();
        signInAs("p");
        GameObject& g = scene().createObject("Guns");
        block = &scene().createObject("Block", &g);
        guns = static_cast<Guns*>(g.addComponent("Guns"));
        // Both references are set before bringToLife, so they are already in place when the
        // component starts.
        guns->block = Ref<GameObject>(block);
        guns->account = Ref<Account>(account);
        scene().bringToLife(g);
    }
};

TEST_F(GunsTest, BuyingCostsFiftyCoinsOnceAndUnlocksTheLoadout) {
    GameObject& d = scene().spawn("Dispatch");
    Component* dispatch = d.addComponent("PlayerDispatch");
    struct Step {
        const char* what;
        int coinsBefore;
        bool boughtAfter;
        int coinsAfter;
    };
    const Step steps[] = {
        {"49 coins: nothing", 49, false, 49},
        {"exactly 50: bought, 0 left", 50, true, 0},
        {"again with 60: nothing more is spent", 60, true, 60},
    };
    // The steps share one Guns object and the static mfc, so their order matters: the third is a
    // repeat purchase only because the second succeeded.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!Guns::mfc) {
            // Any code other than 16 would do here; it shows that the refused choice leaves the
            // earlier gun in place.
            PlayerDispatch::gun = 3;
            reflect::callOperation(*dispatch, "MFC");
            EXPECT_EQ(PlayerDispatch::gun, 3) << "the M4Custom chosen before it was bought";
        }
        PlayerDispatch::coins = s.coinsBefore;
        // Emptied so that the comparison below sees this step's writes alone, in order: coins
        // first, then the purchase.
        cloud->database.writePaths.clear();
        guns->Buy();
        frames(2);
        EXPECT_EQ(Guns::mfc, s.boughtAfter);
        EXPECT_EQ(PlayerDispatch::coins, s.coinsAfter);
        EXPECT_EQ(block->activeSelf(), !s.boughtAfter);
        const std::vector<std::string> bought = {"p/coins", "p/DonateGuns/MFC/MFC"};
        EXPECT_EQ(cloud->database.writePaths, s.coinsBefore == 50 ? bought : std::vector<std::string>());
    }
    // Still 0 although the last step set the static coins to 60, because the refused purchase
    // wrote nothing.
    EXPECT_EQ(stored("p/coins"), 0);
    EXPECT_EQ(stored("p/DonateGuns/MFC/MFC"), true);
    reflect::callOperation(*dispatch, "MFC");
    EXPECT_EQ(PlayerDispatch::gun, 16);
}

TEST_F(GunsTest, TheMarkerIsWrittenOnceARunAndTheLockGoesWhenTheProfileHoldsThePurchase) {
    Guns::mfc = true;  // as the profile load sets it
    seconds(2.1f);
    EXPECT_FALSE(block->activeSelf());
    // The stored marker is the value false, so its being there is what counts, not its truth.
    EXPECT_EQ(stored("p/DonateGuns/MFC/IsDataAlreadyCreated"), false);
    EXPECT_TRUE(Guns::createdtrue);
    cloud->database.writePaths.clear();
    // createdtrue is already set by now, so this repeated call must leave the emptied write log
    // empty.
    guns->CreateData();
    frames(1);
    EXPECT_TRUE(cloud->database.writePaths.empty());
}

}  // namespace
}  // namespace pustosh::test
