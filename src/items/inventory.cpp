/*
 * Moves items between the world and the backpack slots. A Pickup touched by the player asks
 * Inventory::take() for a slot, which marks it full and creates the item's button as a child of
 * the slot object. From then on the child objects decide: when a Slot finds itself without
 * children, it clears its own entry in isFull. Dropping therefore only removes the children and
 * leaves the flag to Slot::update().
 */
#include "items/inventory.hpp"

#include "items/item_forms.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "state/take_buttons.hpp"
#include "weapons/hit_feedback.hpp"

namespace pustosh {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

}  // namespace

Inventory* findInventory(Scene& scene) {
    GameObject* hud = scene.findWithTag("hud4");
    return hud ? hud->getComponent<Inventory>() : nullptr;
}

// --- Inventory ---------------------------------------------------------------------------------

void Inventory::awake() {
    show(inventory, false);
    inventoryOn = false;
    // Entries already present keep their value; only added ones start as free.
    isFull.resize(slots.size(), false);
}

void Inventory::Chest() {
    if (inventoryOn) {
        inventoryOn = false;
        show(inventory, false);
        play(inventarCO);
        return;
    }
    inventoryOn = true;
    show(inventory, true);
    play(inventarAO);
    // The equipment panel is never open beside the backpack.
    if (GameObject* list = scene().findWithTag("CharList"))
        if (auto* closer = list->getComponent<CharClose>()) closer->Close();
}

bool Inventory::take(const TemplateRef& slotButton) {
    // Repeated here so that the loop below can index isFull even if slots has grown since awake().
    if (isFull.size() < slots.size()) isFull.resize(slots.size(), false);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (isFull[i]) continue;
        GameObject* slot = slots[i].get();
        if (!slot) continue;  // a slot missing from the scene holds nothing
        // Marked at once, so a second item taken in the same frame goes to the next slot. With
        // flags {1, 0, 0} the first item gets index 1 and the second index 2.
        isFull[i] = true;
        if (slotButton) scene().instantiate(*slotButton, slot);
        return true;
    }
    return false;
}

// --- Slot --------------------------------------------------------------------------------------

void Slot::start() {
    inventory = Ref<Inventory>(findInventory(scene()));
}

void Slot::update(float) {
    if (!gameObject().children().empty()) return;
    Inventory* inv = inventory.get();
    // The index must be this slot's position in Inventory::slots, or an empty slot would free a
    // different one. Indices outside isFull are ignored.
    if (!inv || i < 0 || static_cast<size_t>(i) >= inv->isFull.size()) return;
    inv->isFull[static_cast<size_t>(i)] = false;
}

void Slot::DropItem() {
    // A copy of the list, so the loop does not depend on it staying unchanged while children are
    // destroyed.
    const std::vector<GameObject*> held = gameObject().children();
    for (GameObject* child : held) {
        // The world form has to be created first, since the Spawn component that knows it belongs
        // to the child being destroyed.
        if (auto* s = child->getComponent<Spawn>()) s->SpawnDroppedItem();
        scene().destroy(child);
    }
}

// Slot::UseItem is with the other use handlers (item_use.cpp).

// --- Pickup ------------------------------------------------------------------------------------

void Pickup::start() {
    inventory = Ref<Inventory>(findInventory(scene()));
    invoke("DesGo", kLifetime);
}

void Pickup::onTriggerEnter(Collider& other) {
    // taken_ stops a further contact, arriving before the object is really gone, from filling
    // another slot with the same item.
    if (taken_ || !other.compareTag("Player")) return;
    // Tries again in case the "hud4" object did not exist yet when start() ran.
    if (!inventory) inventory = Ref<Inventory>(findInventory(scene()));
    Inventory* inv = inventory.get();
    if (!inv || !inv->take(slotButton)) return;  // a full backpack leaves the item lying
    taken_ = true;
    const glm::vec3 at = transform().position();
    feedback::sound(scene(), "pickup", {at.x, at.y}, 0.6f);
    DesGo();
}

void Pickup::DesGo() {
    scene().destroy(&gameObject());
}

PUSTOSH_REGISTER {
    reflect::type<Inventory>("Inventory", "items")
        .field("isFull", &Inventory::isFull)
        .field("slots", &Inventory::slots)
        .field("inventory", &Inventory::inventory)
        .field("inventoryOn", &Inventory::inventoryOn)
        .field("inventarAO", &Inventory::inventarAO)
        .field("inventarCO", &Inventory::inventarCO)
        .op("Chest", &Inventory::Chest);
    reflect::type<Slot>("Slot", "items")
        .field("inventory", &Slot::inventory)
        .field("i", &Slot::i)
        .op("DropItem", &Slot::DropItem)
        .op("UseItem", &Slot::UseItem);
    reflect::type<Pickup>("Pickup", "items")
        .field("inventory", &Pickup::inventory)
        .field("slotButton", &Pickup::slotButton)
        .op("DesGo", &Pickup::DesGo);
}

}  // namespace pustosh
