#pragma once
// The small parts of an item's two forms. On the inventory form: `Spawn` (re-creates the world
// form beside the player), `DestroyItemInv` (removes the inventory form) and `ItemCard` (the
// slot button: opens the item's card under the card holder). `DestroyTime` sits on the card
// holder (tag "CharPoint") and removes the open card; `ItemDestroy` removes a world object
// 60 seconds after its creation.
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Slot;

class Spawn : public Component {
  public:
    TemplateRef item;        // the world form (scene value)
    Ref<GameObject> player;  // found at creation through "Player"

    // Creates the world form 2 units right of and 1 above the player, unrotated.
    void SpawnDroppedItem();
    void start() override;
};

class DestroyItemInv : public Component {
  public:
    void DestroyII();
};

class ItemDestroy : public Component {
  public:
    static constexpr float kLifetime = 60.0f;
    void Destroyitem();
    void start() override;
};

class DestroyTime : public Component {
  public:
    // Removes every child of this object (the open item card).
    void DestroyObject();
};

class ItemCard : public Component {
  public:
    TemplateRef card;  // the card template; its UseDrop is pointed at this inventory form

    // Closes the open card and opens this item's card under the object tagged "CharPoint".
    void Open();
};

// On an item card: the slot's own use and drop of the slot holding the card's item.
class CardSlot : public Component {
  public:
    void UseItem();
    void DropItem();

  private:
    Slot* holder() const;
};

}  // namespace pustosh
