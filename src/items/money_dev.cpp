/*
 * Adds test amounts to the stored currencies on a press, which also switches on the per-frame
 * experience gain.
 */
#include "items/money_dev.hpp"

#include "items/money.hpp"
#include "platform/reflect/type_builder.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void Testmoney::TestMoneyAdd() {
    addCash(PlayerDispatch::money, 3000);
    addCash(PlayerDispatch::bolt, 20);
    addCash(PlayerDispatch::coins, 20);
    pressed = true;
}

void Testmoney::update(float) {
    // The test comes before the increment: 85000 still passes and becomes 85001, where the climb
    // stops.
    if (pressed && PlayerDispatch::exp <= kExpCeiling) PlayerDispatch::exp += 1;
}

PUSTOSH_REGISTER {
    reflect::type<Testmoney>("Testmoney", "items")
        .field("pressed", &Testmoney::pressed)
        .op("TestMoneyAdd", &Testmoney::TestMoneyAdd);
}

}  // namespace pustosh
