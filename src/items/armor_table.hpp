#pragma once
// Everything that identifies one of the 25 suits to the selector, the pickups, the take buttons
// and the damage intake, one row per suit. Rows are in the order ArmorChanger declares its
// fields (me, zf, fv, ... kn, zd).
#include <string_view>

namespace pustosh {

// Colour tiers, in the order of the indicator fields and colour operations.
enum class SuitTier { White, Green, Blue, Purple, Orange, Red };
constexpr int kTierCount = 6;
extern const char* const kTierFields[kTierCount];  // "white" ... "red"
extern const char* const kTierOps[kTierCount];     // "White" ... "Red"

// Protection classes of the damage intake, in the order they are tested; None for the white suits.
enum class SuitGroup { A, B, C, D, E, F, None };
constexpr int kSuitGroupCount = 7;

struct SuitRow {
    const char* wear;         // wear operation, also the suit's code ("ZF")
    const char* prefix;       // field prefix ("zf": zfone ... zfhands, zfi, zfb)
    SuitTier tier;            // colour tier shown when the suit is put on
    SuitGroup group;          // protection class
    int faction;              // faction code whose members wear it by default, or kNoFaction
    const char* drop;         // drop operation ("ZFsp")
    const char* hide;         // hide operation ("ZFmin")
    const char* pickupClass;  // the pickup component class ("ZFArmorP")
    const char* buttonTag;    // tag of the take button the pickup shows ("ZFbutton")
};

constexpr int kSuitCount = 25;
constexpr int kNoFaction = -1;
extern const SuitRow kSuits[kSuitCount];

// The seven body-part field suffixes, in field order.
constexpr int kSuitParts = 7;
extern const char* const kSuitPartFields[kSuitParts];  // "one" ... "six", "hands"

// Index of the suit whose wear operation (code) is `code`, or whose default faction is `faction`; -1 if none.
int suitByCode(std::string_view code);
int suitByFaction(int faction);
// The suit everyone wears with no faction and after death.
int defaultSuit();

}  // namespace pustosh
