/*
 * Sells a gun for coins and hides its lock overlay. The start step delays the overlay check by one
 * second and the purchase record by two, and Buy takes the coins and saves through the account.
 * Both flags are static, so they outlive the component and a later instance finds them already
 * set.
 */
#include "weapons/guns.hpp"

#include "account/account.hpp"
#include "platform/reflect/type_builder.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void Guns::start() {
    invoke("CreateData", 2.0f);
    invoke("ExpBooster", 1.0f);
}

void Guns::ExpBooster() {
    if (GameObject* b = block.get(); b && mfc) b->setActive(false);
}

void Guns::CreateData() {
    if (createdtrue) return;
    if (Account* a = account.get()) a->UpdateDataCreateMFC(false, signedInUserId());
    createdtrue = true;
}

void Guns::Buy() {
    // Already bought: nothing more to pay for.
    if (mfc || PlayerDispatch::coins < price) return;
    mfc = true;
    if (GameObject* b = block.get()) b->setActive(false);
    // Deducted before the save, so 120 coins at price 50 are stored as 70.
    PlayerDispatch::coins -= price;
    if (Account* a = account.get()) {
        a->UpdateDataCoins(PlayerDispatch::coins, signedInUserId());
        a->UpdateMFC(true, signedInUserId());
    }
}

PUSTOSH_REGISTER {
    reflect::staticField("Guns.mfc", &Guns::mfc);
    reflect::staticField("Guns.createdtrue", &Guns::createdtrue);
    reflect::type<Guns>("Guns", "weapons")
        .field("block", &Guns::block)
        .field("account", &Guns::account)
        .field("price", &Guns::price)
        .op("Buy", &Guns::Buy)
        .op("CreateData", &Guns::CreateData)
        .op("ExpBooster", &Guns::ExpBooster);
}

}  // namespace pustosh
