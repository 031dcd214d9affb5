/*
 * Carries out using and dropping an item for the card and the shared buttons, and using one for
 * the slot. Each path finds its item, passes over one already being removed, gathers pointers to
 * its own set of vitals, applies the row's effect for that set and removes the item. Card and
 * shared drops ask the spawner for the world form instead of changing vitals. Registration walks
 * the item table and binds each operation name to its row, so the buttons get their behaviour from
 * data.
 */
#include "items/item_use.hpp"

#include <functional>

#include "items/inventory.hpp"
#include "items/item_forms.hpp"
#include "items/item_table.hpp"
#include "items/spawn_items.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "player/zones_vitals.hpp"
#include "weapons/ammo_count.hpp"

namespace pustosh {

namespace {

template <class T>
T* onTagged(Scene& s, const char* tag) {
    GameObject* o = s.findWithTag(tag);
    return o ? o->getComponent<T>() : nullptr;
}

// The cast is not checked at run time, so the type name has to be that of a component derived from
// HazardRecord.
HazardRecord* record(Scene& s, const char* tag, const char* type) {
    GameObject* o = s.findWithTag(tag);
    return o ? static_cast<HazardRecord*>(o->getComponent(type)) : nullptr;
}

// The card's vitals: the Player's own.
VitalTargets playerVitals(Scene& s) {
    VitalTargets t;
    // The order must match VitalTargets: health, rad, bio, hunger, thirst. All five are float
    // pointers, so a swapped pair would still compile.
    if (Player* p = onTagged<Player>(s, "Player"))
        t = {&p->Healthfill, &p->Radfill, &p->Biofill, &p->hungerfill, &p->thirstfill};
    // Has to follow the assignment above, which replaces the whole struct and so resets ammo to
    // null.
    t.ammo = onTagged<AmmoCount>(s, "Player");
    return t;
}

// The shared buttons' vitals: HP and HungerThirst on the player.
VitalTargets recordVitals(Scene& s) {
    VitalTargets t;
    if (HP* hp = onTagged<HP>(s, "Player")) {
        t.health = &hp->Healthfill;
        t.rad = &hp->Radfill;
        t.bio = &hp->Biofill;
    }
    if (HungerThirst* ht = onTagged<HungerThirst>(s, "Player")) {
        t.hunger = &ht->hungerfill;
        t.thirst = &ht->thirstfill;
    }
    t.ammo = onTagged<AmmoCount>(s, "Player");
    return t;
}

// The slot's vitals: HP's health, the radiation and contamination records.
VitalTargets slotVitals(Scene& s) {
    VitalTargets t;
    // Hunger and thirst stay null for the slot, so an effect step on either would be skipped.
    if (HP* hp = onTagged<HP>(s, "Player")) t.health = &hp->Healthfill;
    if (HazardRecord* r = record(s, "Rad", "Radiation")) t.rad = &r->fill;
    if (HazardRecord* b = record(s, "Bio", "BioHazard")) t.bio = &b->fill;
    t.ammo = onTagged<AmmoCount>(s, "Player");
    return t;
}

// A reference can still lead to an object waiting for removal; treating it as gone keeps a second
// press in the same frame from spending it again.
bool present(const GameObject* o) {
    return o && !o->pendingRemoval();
}

// The first inventory form of that tag the scene finds (not one already being removed).
GameObject* formByTag(Scene& s, const char* tag) {
    for (GameObject* o : s.findAllWithTag(tag))
        if (present(o) && o->getComponent<DestroyItemInv>()) return o;
    return nullptr;
}

}  // namespace

bool spawnAtDropPoint(Scene& scene, const char* tag) {
    SpawnItems* spawner = onTagged<SpawnItems>(scene, "ItemSpawnPoint");
    return spawner && spawner->spawnTag(tag);
}

// --- card actions ------------------------------------------------------------------------------

void UseDrop::start() {
    sound = Ref<SoundsInvent>(onTagged<SoundsInvent>(scene(), "InventSounds"));
}

// A card whose item is already gone does nothing: there is nothing left to spend.
void UseDrop::use(const ItemRow& row) {
    GameObject* it = item.get();
    if (!present(it)) return;
    applyEffect(row.card, playerVitals(scene()));
    // Rows with a null sound have no use operation either, so the registered uses pass a real
    // field name.
    if (SoundsInvent* s = sound.get()) s->play(row.sound);
    scene().destroy(it);
}

void UseDrop::drop(const ItemRow& row) {
    GameObject* it = item.get();
    if (!present(it)) return;
    spawnAtDropPoint(scene(), row.tag);
    scene().destroy(it);
}

// --- shared actions ----------------------------------------------------------------------------

// With no inventory form of the item anywhere there is nothing to use or drop.
void NinemmN::use(const ItemRow& row) {
    GameObject* it = formByTag(scene(), row.tag);
    if (!it) return;
    applyEffect(row.shared, recordVitals(scene()));
    // formByTag returns only objects that have this component, so the result needs no null test.
    it->getComponent<DestroyItemInv>()->DestroyII();
    if (SoundsInvent* s = onTagged<SoundsInvent>(scene(), "InventSounds")) s->play(row.sound);
    CharDes();
}

void NinemmN::drop(const ItemRow& row) {
    GameObject* it = formByTag(scene(), row.tag);
    if (!it) return;
    spawnAtDropPoint(scene(), row.tag);
    it->getComponent<DestroyItemInv>()->DestroyII();
    CharDes();
}

void NinemmN::CharDes() {
    if (DestroyTime* d = onTagged<DestroyTime>(scene(), "CharPoint")) d->DestroyObject();
}

// --- slot actions ------------------------------------------------------------------------------

void Slot::UseItem() {
    // A local copy keeps the loop valid if destroying or dropping changes the child list.
    const std::vector<GameObject*> held = gameObject().children();
    for (GameObject* child : held) {
        if (child->pendingRemoval()) continue;
        scene().destroy(child);  // taking effect at the end of the frame, so a drop still finds it
        const ItemRow* row = itemByTag(child->tag());
        // A child whose tag has no row is removed without any effect.
        if (!row) continue;
        if (row->slot.drops)
            DropItem();
        else
            applyEffect(row->slot, slotVitals(scene()));
    }
}

PUSTOSH_REGISTER {
    auto card = reflect::type<UseDrop>("UseDrop", "items")
                    .field("item", &UseDrop::item)
                    .field("sound", &UseDrop::sound);
    auto shared = reflect::type<NinemmN>("NinemmN", "items");
    for (const ItemRow& row : itemRows()) {
        // Each handler captures this pointer by value; it stays good because the table lives as
        // long as the program.
        const ItemRow* r = &row;
        // A null name registers nothing: SmokeGreen gets its two drop operations but no use, and
        // Artefact gets none at all.
        if (row.cardUse) card.op(row.cardUse, std::function<void(UseDrop&)>([r](UseDrop& c) { c.use(*r); }));
        if (row.cardDrop)
            card.op(row.cardDrop, std::function<void(UseDrop&)>([r](UseDrop& c) { c.drop(*r); }));
        if (row.sharedUse)
            shared.op(row.sharedUse, std::function<void(NinemmN&)>([r](NinemmN& c) { c.use(*r); }));
        if (row.sharedDrop)
            shared.op(row.sharedDrop, std::function<void(NinemmN&)>([r](NinemmN& c) { c.drop(*r); }));
    }
    shared.op("CharDes", &NinemmN::CharDes);
}

}  // namespace pustosh
