/*
 * Copies amounts into text controls each frame, with ShownNumber remembering the last number
 * written so that unchanged values cost no string building.
 */
#include "items/money_counters.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void ShownNumber::show(Text* t, const char* prefix, int v) {
    // The flag is needed because value starts at 0: without it a first amount of 0 would never be
    // written. A null control leaves the state alone, so the number appears once there is one.
    if (!t || (shown && value == v)) return;
    t->text = prefix + std::to_string(v);
    value = v;
    shown = true;
}

void MoneyMain::update(float) {
    coinsint = PlayerDispatch::coins;
    moneyint = PlayerDispatch::money;
    boltint = PlayerDispatch::bolt;
    shownCoins_.show(coins.get(), " ", coinsint);
    shownMoney_.show(money.get(), " ", moneyint);
    shownBolt_.show(bolt.get(), " ", boltint);
}

void Money::update(float) {
    shown_.show(ammoCount.get(), "$", currentAmmo);
}

PUSTOSH_REGISTER {
    reflect::type<MoneyMain>("MoneyMain", "items")
        .field("coins", &MoneyMain::coins)
        .field("money", &MoneyMain::money)
        .field("bolt", &MoneyMain::bolt)
        .field("coinsint", &MoneyMain::coinsint)
        .field("moneyint", &MoneyMain::moneyint)
        .field("boltint", &MoneyMain::boltint);
    reflect::type<Money>("Money", "items")
        .field("currentAmmo", &Money::currentAmmo)
        .field("ammoCount", &Money::ammoCount);
}

}  // namespace pustosh
