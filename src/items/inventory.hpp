#pragma once
// The backpack. `Inventory` (on the object tagged "hud4", the backpack button) opens and closes
// the panel and keeps which slot holds an item; `Slot` is one place of the panel, its item being
// its child object; `Pickup` is an item lying in the world, taken into the first free slot when
// the player walks into it.
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Inventory : public Component {
  public:
    std::vector<bool> isFull;            // one per slot; sized from `slots` at creation
    std::vector<Ref<GameObject>> slots;  // the slot objects in slot order (scene value)
    Ref<GameObject> inventory;           // the panel
    bool inventoryOn = false;
    Ref<AudioSource> inventarAO;  // heard when the panel opens
    Ref<AudioSource> inventarCO;  // heard when it closes

    // The backpack button: opens the panel (closing the equipment panel) or closes it.
    void Chest();
    // Takes an item: the first free slot gets a copy of `slotButton`; false when every slot is full.
    bool take(const TemplateRef& slotButton);

    // Early creation step: the panel starts closed, one entry per slot.
    void awake() override;
};

// The Inventory of the object tagged "hud4", or null.
Inventory* findInventory(Scene& scene);

class Slot : public Component {
  public:
    Ref<Inventory> inventory;  // found at creation through "hud4"
    int i = 0;                 // this slot's index in isFull (scene value)

    // Drops what the slot holds beside the player.
    void DropItem();
    // Uses what the slot holds; smoke and artefacts are dropped instead.
    void UseItem();

    void start() override;
    // Each frame: an empty slot is free again (the only place a slot is freed).
    void update(float dt) override;
};

class Pickup : public Component {
  public:
    static constexpr float kLifetime = 60.0f;

    Ref<Inventory> inventory;  // found at creation through "hud4"
    TemplateRef slotButton;    // the item's inventory form (scene value)

    // Removes this world item.
    void DesGo();

    // Creation step: the item lies for 60 seconds.
    void start() override;
    // The player walking in takes it, unless every slot is full (then it stays for the next time).
    void onTriggerEnter(Collider& other) override;

  private:
    bool taken_ = false;
};

}  // namespace pustosh
