#pragma once
// Every consumable the inventory knows, one row per item: its tag, its world template in the drop
// spawner, its use sound, and what each of the three button sets (the item card, the shared
// buttons and the slot's own use) does with it. The sets give different amounts on purpose; each
// row keeps all three side by side.
#include <string_view>
#include <vector>

namespace pustosh {

class AmmoCount;

// The five vitals an effect can touch; which record holds them depends on the set.
enum class Vital { Health, Rad, Bio, Hunger, Thirst };
// A step's condition on the vital it changes, tested at that moment (single precision, strict).
enum class If { Always, Below, Above };

struct VitalStep {
    Vital vital;
    float delta;
    If cond = If::Always;
    float bound = 0.0f;
};

struct ItemEffect {
    std::vector<VitalStep> steps;       // applied in order
    int AmmoCount::*reserve = nullptr;  // cartridges added to this reserve
    int rounds = 0;
    // A single condition in front of every step (the slot's medkits: health below 1).
    bool gated = false;
    // The slot's use drops the item instead of spending it.
    bool drops = false;
};

// The vitals of one record set, as the effect steps see them; a null pointer skips its steps.
struct VitalTargets {
    float* health = nullptr;
    float* rad = nullptr;
    float* bio = nullptr;
    float* hunger = nullptr;
    float* thirst = nullptr;
    AmmoCount* ammo = nullptr;
};

// Applies an effect: the gate, then each step in order, then the cartridges.
void applyEffect(const ItemEffect& effect, const VitalTargets& to);

// The sounds of the inventory sound set, in field order: field name and the operation playing it.
struct InventSound {
    const char* field;
    const char* op;
};
constexpr int kInventSoundCount = 23;
extern const InventSound kInventSounds[kInventSoundCount];
int inventSoundIndex(std::string_view field);  // -1 if none

struct ItemRow {
    const char* tag;         // tag of the inventory form ("Bread")
    const char* spawnOp;     // drop spawner operation ("Bread"), null when it has no world template there
    const char* worldField;  // drop spawner template field ("bread")
    const char* sound;       // SoundsInvent field played on use, null for none
    // Item card (UseDrop): operations and effect on the Player's vitals.
    const char* cardUse;  // null: the card cannot use it
    const char* cardDrop;
    ItemEffect card;
    // Shared buttons (NinemmN): operations and effect on HP / HungerThirst.
    const char* sharedUse;
    const char* sharedDrop;
    ItemEffect shared;
    // Slot use (Slot.UseItem): effect on HP.Healthfill, Radiation, BioHazard; none when not listed.
    ItemEffect slot;
};

// All items, in the order of the drop spawner's operations, "Artefact" last.
const std::vector<ItemRow>& itemRows();
const ItemRow* itemByTag(std::string_view tag);
// Rows that have a drop spawner template (all but "Artefact").
int spawnableCount();

}  // namespace pustosh
