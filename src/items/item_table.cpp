/*
 * Holds the item data as one list of rows and applies the effects those rows describe. Small
 * builder functions produce condition-and-change steps, cartridge amounts or flags, and buildRows
 * assembles them once, on the first itemRows call. Callers find a row by tag or walk the list,
 * then hand one of its three effects to applyEffect with pointers to the vitals to change. Which
 * record changes is the caller's choice; nothing here looks at the scene.
 */
#include "items/item_table.hpp"

#include "weapons/ammo_count.hpp"

namespace pustosh {

// The position in this array is the index inventSoundIndex returns, so reordering entries changes
// the meaning of any index kept elsewhere.
const InventSound kInventSounds[kInventSoundCount] = {
    {"ninen", "NineN"},    {"nineo", "NineO"},       {"acp", "ACP"},         {"gauss", "Gauss"},
    {"rmsr", "RMSR"},      {"sst", "SST"},           {"ntn", "NTN"},         {"ffs", "FFS"},
    {"fff", "FFF"},        {"rpg", "RPG"},           {"mg", "MG"},           {"twelve", "TWL"},
    {"medredblue", "MRB"}, {"medgreen", "MedGreen"}, {"antirad", "Antirad"}, {"antidot", "Antidot"},
    {"bread", "Bread"},    {"kanser", "Kanser"},     {"cigi", "Cigi"},       {"vodka", "Vodka"},
    {"mre", "MRE"},        {"energy", "Energy"},     {"water", "Water"},
};

// Exact, case-sensitive match on the field name, not on the operation: "twelve" gives 11, while
// "TWL" gives -1.
int inventSoundIndex(std::string_view field) {
    for (int i = 0; i < kInventSoundCount; ++i)
        if (field == kInventSounds[i].field) return i;
    return -1;
}

namespace {

using V = Vital;

// Changes a vital only while it is under 1: with d = 0.2, 0.9 becomes 1.1 and 1.0 stays. The bound
// is tested before the change and doesn't cap the result.
VitalStep below1(Vital v, float d) {
    return {v, d, If::Below, 1.0f};
}
// A bound of 0 leaves a vital already at 0 alone, since the comparison is strict.
VitalStep above(Vital v, float d, float bound) {
    return {v, d, If::Above, bound};
}
VitalStep always(Vital v, float d) {
    return {v, d, If::Always, 0.0f};
}

ItemEffect steps(std::vector<VitalStep> s) {
    return ItemEffect{std::move(s)};
}
// The pointer to member picks which AmmoCount counter grows, so no switch over calibres is needed.
// With no steps and no gate, applyEffect goes straight to adding the rounds.
ItemEffect ammo(int AmmoCount::*reserve, int rounds) {
    ItemEffect e;
    e.reserve = reserve;
    e.rounds = rounds;
    return e;
}
// The slot's medkits: one test of health below 1 guards all three changes.
ItemEffect slotMedkit(float heal, float bio, float rad) {
    // The steps are unconditional because the gate alone decides. Health at 0.7 with heal 0.4 goes
    // to 1.1 and the other two changes still follow; a condition on each step would test bio and
    // rad themselves instead of health.
    ItemEffect e = steps({always(V::Health, heal), always(V::Bio, bio), always(V::Rad, rad)});
    e.gated = true;
    return e;
}
// applyEffect ignores this flag; Slot::UseItem reads it first and calls DropItem instead.
ItemEffect dropsIt() {
    ItemEffect e;
    e.drops = true;
    return e;
}
// Stands for a set that changes nothing: applyEffect finds no steps and no reserve in it.
const ItemEffect kNone{};

// Card tobacco and vodka: a little less radiation, a little less health and water.
ItemEffect cardSmoke() {
    // Each step tests its own vital. From rad 0.4, health 0.5 and thirst 0.3 the result is 0.2,
    // 0.5 and 0.2: health is not above 0.5, so it is left as it is.
    return steps({below1(V::Rad, -0.2f), above(V::Health, -0.1f, 0.5f), above(V::Thirst, -0.1f, 0.2f)});
}

// Values follow ItemRow's field order, and many neighbours are plain strings, so a swapped pair
// still compiles. Card and shared operation names are separate and can differ in spelling
// (UseNineN and UsenineN, UseKolbasa and UseKalbas). Amounts differ as well: Ammo9x19 gives 16
// rounds from the card, 30 from the shared button and 17 from the slot.
std::vector<ItemRow> buildRows() {
    // clang-format off
    return {
        {"Ammo9x19", "NineN", "ninen", "ninen", "UseNineN", "DropNineN", ammo(&AmmoCount::glockammo, 16),
         "UsenineN", "DropnineN", ammo(&AmmoCount::glockammo, 30), ammo(&AmmoCount::glockammo, 17)},
        {"Ammo9x18", "NineO", "nineo", "nineo", "UseNineO", "DropNineO", ammo(&AmmoCount::pmammo, 16),
         "UsenineO", "DropnineO", ammo(&AmmoCount::pmammo, 16), ammo(&AmmoCount::pmammo, 16)},
        {"Ammo5.45x39", "FFF", "fff", "fff", "UseFFF", "DropFFF", ammo(&AmmoCount::akammo, 30),
         "Usefff", "Dropfff", ammo(&AmmoCount::akammo, 30), ammo(&AmmoCount::akammo, 30)},
        {"Ammo5.56x45", "FFS", "ffs", "ffs", "UseFFS", "DropFFS", ammo(&AmmoCount::mkaammo, 30),
         "UseFFS", "DropFFS", ammo(&AmmoCount::mkaammo, 30), ammo(&AmmoCount::mkaammo, 30)},
        {"Ammo7.62x54", "FST", "fst", "sst", "UseFST", "DropFST", ammo(&AmmoCount::svdammo, 10),
         "UseFST", "DropFST", ammo(&AmmoCount::svdammo, 10), ammo(&AmmoCount::svdammo, 10)},
        {"AmmoRMSR", "FSTBB", "fstbb", "rmsr", "UseFSTBB", "DropFSTBB", ammo(&AmmoCount::msrammo, 10),
         "UseFSTBB", "DropFSTBB", ammo(&AmmoCount::msrammo, 7), ammo(&AmmoCount::msrammo, 7)},
        {"Ammo9x39", "NTN", "ntn", "ntn", "UseNine", "DropNine", ammo(&AmmoCount::vssammo, 20),
         "UseNTN", "DropNTN", ammo(&AmmoCount::vssammo, 20), ammo(&AmmoCount::vssammo, 30)},
        {"Ammo12x70", "TWELWE", "twelwe", "twelve", "UseTVL", "DropTVL", ammo(&AmmoCount::tozammo, 12),
         "UseTWL", "DropTWL", ammo(&AmmoCount::tozammo, 8), ammo(&AmmoCount::tozammo, 14)},
        {"Ammo45ACP", "ACP", "acp", "acp", "UseDeagle", "DropACP", ammo(&AmmoCount::deagleammo, 14),
         "UseACP", "DropACP", ammo(&AmmoCount::deagleammo, 14), ammo(&AmmoCount::deagleammo, 20)},
        {"AmmoGauss", "Gauss", "gauss", "gauss", "UseGauss", "DropGauss", ammo(&AmmoCount::gaussammo, 10),
         "UseGauss", "DropGauss", ammo(&AmmoCount::gaussammo, 10), ammo(&AmmoCount::gaussammo, 7)},
        {"AmmoRPG", "RPG", "rpg", "rpg", "UseRPG", "DropRPG", ammo(&AmmoCount::rpgammo, 1),
         "UseRPG", "DropRPG", ammo(&AmmoCount::rpgammo, 1), ammo(&AmmoCount::rpgammo, 1)},
        {"AmmoMG", "MG", "mg", "mg", "UseMG", "DropMG", ammo(&AmmoCount::pkmammo, 100),
         "UseMG", "DropMG", ammo(&AmmoCount::pkmammo, 100), ammo(&AmmoCount::pkmammo, 100)},
        {"Antirad", "Antirad", "antirad", "antirad", "UseAntirad", "DropAntirad", steps({above(V::Rad, -0.3f, 0)}),
         "UseAntirad", "DropAntirad", steps({above(V::Rad, -0.3f, 0)}), steps({below1(V::Rad, -0.5f)})},
        {"Antibio", "Antibio", "antibio", "antidot", "UseAntibio", "DropAntibio", steps({above(V::Bio, -0.3f, 0)}),
         "UseAntibio", "DropAntibio", steps({above(V::Bio, -0.3f, 0)}), steps({below1(V::Bio, -0.5f)})},
        {"MedRed", "MedRed", "medred", "medredblue", "UseMedRed", "DropMedRed",
         steps({below1(V::Health, 0.2f), above(V::Bio, -0.1f, 0), above(V::Rad, -0.1f, 0)}),
         "UseMedRed", "DropMedRed",
         steps({below1(V::Health, 0.2f), above(V::Rad, -0.1f, 0), above(V::Bio, -0.1f, 0)}),
         slotMedkit(0.2f, -0.05f, -0.1f)},
        {"MedBlue", "MedBlue", "medblue", "medredblue", "UseMedBlue", "DropMedBlue",
         steps({below1(V::Health, 0.3f), above(V::Bio, -0.15f, 0), above(V::Rad, -0.15f, 0)}),
         "UseMedBlue", "DropMedBlue",
         steps({below1(V::Health, 0.3f), above(V::Rad, -0.15f, 0), above(V::Bio, -0.15f, 0)}),
         slotMedkit(0.4f, -0.1f, -0.2f)},
        {"MedGreen", "MedGreen", "medgreen", "medgreen", "UseMedGreen", "DropMedGreen",
         steps({below1(V::Health, 0.5f), above(V::Bio, -0.4f, 0), above(V::Rad, -0.3f, 0)}),
         "UseMedGreen", "DropMedGreen",
         steps({below1(V::Health, 0.5f), above(V::Rad, -0.4f, 0), above(V::Bio, -0.3f, 0)}),
         slotMedkit(0.6f, -0.3f, -0.5f)},
        {"SmokeGreen", "SmokeGreen", "smokegreen", nullptr, nullptr, "DropSmokeGreen", kNone,
         nullptr, "DropSmokeGreen", kNone, dropsIt()},
        {"Bread", "Bread", "bread", "bread", "UseBread", "DropBread",
         steps({below1(V::Hunger, 0.2f), above(V::Thirst, -0.05f, 0.2f)}),
         "UseBread", "DropBread", steps({below1(V::Hunger, 0.2f), above(V::Thirst, -0.05f, 0.1f)}), kNone},
        {"Chocolate", "Chocolate", "chocolate", "bread", "UseChocolate", "DropChocolate", steps({below1(V::Hunger, 0.3f)}),
         "UseChocolate", "DropChocolate", steps({below1(V::Hunger, 0.3f)}), kNone},
        {"Cigarettes", "Cigarettes", "cigarettes", "cigi", "UseCigarettes", "DropCigarettes", cardSmoke(),
         "UseCigarettes", "DropCigarettes", kNone, kNone},
        {"Petr", "Petr", "petr", "cigi", "UsePetr", "DropPetr", cardSmoke(), "UsePetr", "DropPetr", kNone, kNone},
        {"Energy", "Energy", "energy", "energy", "UseEnergy", "DropEnergy", steps({below1(V::Thirst, 0.2f)}),
         "UseEnergy", "DropEnergy", steps({below1(V::Thirst, 0.2f)}), kNone},
        {"Fries", "Fries", "fries", "bread", "UseFries", "DropFries", steps({below1(V::Hunger, 0.2f)}),
         "UseFries", "DropFries", steps({below1(V::Hunger, 0.2f)}), kNone},
        {"Kalbas", "Kalbas", "kalbas", "bread", "UseKolbasa", "DropKolbasa", steps({below1(V::Hunger, 0.35f)}),
         "UseKalbas", "DropKalbas", steps({below1(V::Hunger, 0.35f)}), kNone},
        {"Konserva", "Kanserva", "kanserva", "kanser", "UseKonserva", "DropKonserva",
         steps({below1(V::Hunger, 0.5f), below1(V::Thirst, 0.15f)}),
         "UseKonserva", "DropKonserva", steps({below1(V::Hunger, 0.5f), below1(V::Thirst, 0.15f)}), kNone},
        {"Bobi", "Bobi", "bobi", "kanser", "UseBobi", "DropBobi", steps({below1(V::Hunger, 0.4f), below1(V::Thirst, 0.1f)}),
         "UseBobi", "DropBobi", steps({below1(V::Hunger, 0.4f), below1(V::Thirst, 0.1f)}), kNone},
        {"Mineral", "Mineral", "mineral", "water", "UseMineral", "DropMineral", steps({below1(V::Thirst, 0.5f)}),
         "UseMineral", "DropMineral", steps({below1(V::Thirst, 0.5f)}), kNone},
        {"Water", "Water", "water", "water", "UseWater", "DropWater", steps({below1(V::Thirst, 0.6f)}),
         "UseWater", "DropWater", steps({below1(V::Thirst, 0.6f)}), kNone},
        {"Vodka", "Vodka", "vodka", "vodka", "UseVodka", "DropVodka", cardSmoke(), "UseVodka", "DropVodka", kNone, kNone},
        {"MRE", "MRE", "mre", "mre", "UseMRE", "DropMRE", steps({below1(V::Hunger, 0.8f), below1(V::Thirst, 0.7f)}),
         "UseMRE", "DropMRE", steps({below1(V::Thirst, 0.7f), below1(V::Hunger, 0.8f)}), kNone},
        {"Artefact", nullptr, nullptr, nullptr, nullptr, nullptr, kNone, nullptr, nullptr, kNone, dropsIt()},
    };
    // clang-format on
}

// Turns the enumerator into the caller's pointer, which is null when the caller found no record
// for that vital.
float* target(const VitalTargets& to, Vital v) {
    switch (v) {
        case Vital::Health:
            return to.health;
        case Vital::Rad:
            return to.rad;
        case Vital::Bio:
            return to.bio;
        case Vital::Hunger:
            return to.hunger;
        case Vital::Thirst:
            return to.thirst;
    }
    return nullptr;
}

// Both comparisons are strict, so a value exactly at the bound fails Below and Above alike.
bool holds(If cond, float value, float bound) {
    switch (cond) {
        case If::Always:
            return true;
        case If::Below:
            return value < bound;
        case If::Above:
            return value > bound;
    }
    return false;
}

}  // namespace

void applyEffect(const ItemEffect& effect, const VitalTargets& to) {
    if (effect.gated) {
        const float* h = to.health;
        // Missing health also closes the gate, and the negated comparison refuses a NaN. Returning
        // here skips the cartridges as well as the steps.
        if (!h || !(*h < 1.0f)) return;
    }
    // Each step reads the current value, so a later step on the same vital would see the earlier
    // change. A null target or a failed condition skips just that step.
    for (const VitalStep& s : effect.steps)
        if (float* v = target(to, s.vital))
            if (holds(s.cond, *v, s.bound)) *v += s.delta;
    // Independent of the steps: cartridges are added even if no step's condition held.
    if (effect.reserve && to.ammo) to.ammo->*effect.reserve += effect.rounds;
}

const std::vector<ItemRow>& itemRows() {
    // A function-local static is built once and lives until the program ends. Its elements don't
    // move afterwards, which lets the operations registered in item_use.cpp keep row addresses.
    static const std::vector<ItemRow> rows = buildRows();
    return rows;
}

const ItemRow* itemByTag(std::string_view tag) {
    for (const ItemRow& r : itemRows())
        if (tag == r.tag) return &r;
    return nullptr;
}

// Counts the rows on each call, so a new row with a spawn operation is included without an edit
// here.
int spawnableCount() {
    int n = 0;
    for (const ItemRow& r : itemRows())
        if (r.spawnOp) ++n;
    return n;
}

}  // namespace pustosh
