/*
 * Shows a button while the player stands in the trigger, and moves the player's cash into the
 * stored balance when SaveMoney runs.
 */
#include "items/money_terminal.hpp"

#include "items/money.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void MoneySaveTerminal::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (GameObject* b = button.get()) b->setActive(true);
}

void MoneySaveTerminal::onTriggerExit(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (GameObject* b = button.get()) b->setActive(false);
}

void MoneySave::SaveMoney() {
    Player* p = scenePlayer(scene());
    if (!p) return;
    const int before = PlayerDispatch::money;
    addCash(PlayerDispatch::money, p->money);
    // The amount taken from the player is measured from what the balance really gained, in 64 bits
    // so the subtraction cannot overflow. With 2147483600 stored and 100 carried, 47 fit and 53
    // stay with the player.
    const std::int64_t moved = static_cast<std::int64_t>(PlayerDispatch::money) - before;
    p->money = static_cast<int>(static_cast<std::int64_t>(p->money) - moved);
}

PUSTOSH_REGISTER {
    reflect::type<MoneySaveTerminal>("MoneySaveTerminal", "items")
        .field("button", &MoneySaveTerminal::button);
    reflect::type<MoneySave>("MoneySave", "items").op("SaveMoney", &MoneySave::SaveMoney);
}

}  // namespace pustosh
