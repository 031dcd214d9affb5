#pragma once
// Using and dropping inventory items. Two of the three button sets are here (the third is the
// slot's own UseItem / DropItem): `UseDrop`, on an item card, acts on the card's item and the
// Player's vitals; `NinemmN`, the shared buttons, finds the item by its tag, acts on the older
// vitals record (HP, HungerThirst) and closes the open card. Operation names come from the item
// table.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Scene;
class SoundsInvent;
struct ItemRow;

class UseDrop : public Component {
  public:
    Ref<GameObject> item;     // the inventory form this card acts on (scene value, or set on opening)
    Ref<SoundsInvent> sound;  // found at creation through "InventSounds"

    void use(const ItemRow& row);
    void drop(const ItemRow& row);
    void start() override;
};

class NinemmN : public Component {
  public:
    void use(const ItemRow& row);
    void drop(const ItemRow& row);
    // Removes the open item card (the children of the object tagged "CharPoint").
    void CharDes();
};

// Creates the world form of the item with that tag at the drop point of "ItemSpawnPoint".
bool spawnAtDropPoint(Scene& scene, const char* tag);

}  // namespace pustosh
