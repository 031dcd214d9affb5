/*
 * Pays the player in two ways: walking into a pickup pays at once, while the bag only shows a
 * button whose action pays. Both refuse a second payment, since a destroyed object stays until the
 * frame ends.
 */
#include "items/money_pickup.hpp"

#include "items/money.hpp"
#include "items/money_counters.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"

namespace pustosh {

const CashPickupKind kCashPickups[4] = {
    {"MoneyOne", 1},
    {"MoneyFive", 5},
    {"MoneyTwenty", 20},
    {"MoneyHundred", 100},
};

void CashPickup::onTriggerEnter(Collider& other) {
    if (taken_ || !other.compareTag("Player")) return;
    Player* p = scenePlayer(scene());
    // Returns with taken_ still false, so a later entry can pay.
    if (!p) return;
    addCash(p->money, kind_->amount);
    taken_ = true;
    scene().destroy(&gameObject());
}

void MoneyPickup::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (GameObject* b = money.get()) b->setActive(true);
}

void MoneyPickup::onTriggerExit(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (GameObject* b = money.get()) b->setActive(false);
}

void MoneyPickup::Money() {
    GameObject* bag = moneybag.get();
    if (!bag || bag->pendingRemoval()) return;
    GameObject* p = scene().findWithTag("Player");
    // Inside this class Money names the method, so the counter's type needs its namespace.
    pustosh::Money* counter = p ? p->getComponent<pustosh::Money>() : nullptr;
    // Tested before anything changes, so without a counter the bag stays.
    if (!counter) return;
    addCash(counter->currentAmmo, kAmount);
    scene().destroy(bag);
    if (GameObject* b = money.get()) b->setActive(false);
}

// The factory lambda refers to an element of kCashPickups, which has static lifetime, so later
// creations can still use it.
PUSTOSH_REGISTER {
    for (const CashPickupKind& k : kCashPickups)
        reflect::type<CashPickup>(k.className, "items", [&k] { return std::make_unique<CashPickup>(k); });
    reflect::type<MoneyPickup>("MoneyPickup", "items")
        .field("money", &MoneyPickup::money)
        .field("moneybag", &MoneyPickup::moneybag)
        .op("Money", &MoneyPickup::Money);
}

}  // namespace pustosh
