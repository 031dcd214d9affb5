/*
 * Converts an item between its inventory button, its open card and its world object.
 * ItemCard::Open() replaces the card under the "CharPoint" object and stores the inventory form in
 * the card's UseDrop. CardSlot later follows that reference to the item's parent slot and hands
 * use and drop over to it. Spawn supplies the world form when a slot is emptied by dropping.
 */
#include "items/item_forms.hpp"

#include "items/inventory.hpp"
#include "items/item_use.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void Spawn::start() {
    player = Ref<GameObject>(scene().findWithTag("Player"));
}

void Spawn::SpawnDroppedItem() {
    if (!player) player = Ref<GameObject>(scene().findWithTag("Player"));
    GameObject* p = player.get();
    if (!p || !item) return;
    const glm::vec3 at = p->transform().position();
    // The depth is fixed at 0 whatever the player's is: a player at (10, 4, -3) gives (12, 5, 0).
    // The quaternion takes w first, so this is the identity rotation.
    scene().instantiate(*item, glm::vec3(at.x + 2.0f, at.y + 1.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void DestroyItemInv::DestroyII() {
    scene().destroy(&gameObject());
}

void ItemDestroy::start() {
    invoke("Destroyitem", kLifetime);
}
void ItemDestroy::Destroyitem() {
    scene().destroy(&gameObject());
}

void DestroyTime::DestroyObject() {
    for (GameObject* c : gameObject().children()) scene().destroy(c);
}

void ItemCard::Open() {
    GameObject* holder = scene().findWithTag("CharPoint");
    if (!holder || !card) return;
    // Must come before the new card is created, because DestroyObject() removes every child of the
    // holder and would take the new card with it.
    if (auto* d = holder->getComponent<DestroyTime>()) d->DestroyObject();
    GameObject* opened = scene().instantiate(*card, holder);
    if (!opened) return;
    // Without this link CardSlot::holder() finds no slot and the card's slot actions do nothing.
    if (auto* actions = opened->getComponent<UseDrop>()) actions->item = Ref<GameObject>(&gameObject());
}

Slot* CardSlot::holder() const {
    const auto* actions = gameObject().getComponent<UseDrop>();
    const GameObject* it = actions ? actions->item.get() : nullptr;
    // An item already marked for removal may still have its parent, so it is refused here; a
    // second press on the card then does not act on the slot again.
    if (!it || it->pendingRemoval() || !it->parent()) return nullptr;
    return it->parent()->getComponent<Slot>();
}

void CardSlot::UseItem() {
    if (Slot* s = holder()) s->UseItem();
}
void CardSlot::DropItem() {
    if (Slot* s = holder()) s->DropItem();
}

PUSTOSH_REGISTER {
    reflect::type<Spawn>("Spawn", "items")
        .field("item", &Spawn::item)
        .field("player", &Spawn::player)
        .op("SpawnDroppedItem", &Spawn::SpawnDroppedItem);
    reflect::type<DestroyItemInv>("DestroyItemInv", "items").op("DestroyII", &DestroyItemInv::DestroyII);
    reflect::type<ItemDestroy>("ItemDestroy", "items").op("Destroyitem", &ItemDestroy::Destroyitem);
    reflect::type<DestroyTime>("DestroyTime", "items").op("DestroyObject", &DestroyTime::DestroyObject);
    reflect::type<ItemCard>("ItemCard", "items").field("card", &ItemCard::card).op("Open", &ItemCard::Open);
    reflect::type<CardSlot>("CardSlot", "items")
        .op("UseItem", &CardSlot::UseItem)
        .op("DropItem", &CardSlot::DropItem);
}

}  // namespace pustosh
