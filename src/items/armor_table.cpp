/*
 * Holds the constant suit and tier tables and the searches over them. A suit is identified
 * elsewhere by its row index here, so the order of rows ties together the selector's array, the
 * pickups and the registered names. The searches turn a code or a faction into that index by a
 * linear scan, with -1 for no match.
 */
#include "items/armor_table.hpp"

namespace pustosh {

// Both tier tables are indexed by the value of SuitTier, so their order must follow the enum: Blue
// is 2 and selects "blue" and "Blue".
const char* const kTierFields[kTierCount] = {"white", "green", "blue", "purple", "orange", "red"};
const char* const kTierOps[kTierCount] = {"White", "Green", "Blue", "Purple", "Orange", "Red"};
const char* const kSuitPartFields[kSuitParts] = {"one", "two", "three", "four", "five", "six", "hands"};

namespace {
using T = SuitTier;
using G = SuitGroup;
constexpr int kNone = kNoFaction;
}  // namespace

// The EF suit keeps its fields, operations and pickup under the prefix "fe".
const SuitRow kSuits[kSuitCount] = {
    {"ME", "me", T::Orange, G::F, 6, "MEsp", "MEmin", "MEArmorP", "MEbutton"},
    {"ZF", "zf", T::Green, G::A, kNone, "ZFsp", "ZFmin", "ZFArmorP", "ZFbutton"},
    {"FV", "fv", T::Green, G::B, kNone, "FVsp", "FVmin", "FVArmorP", "FVbutton"},
    {"FS", "fs", T::Blue, G::C, kNone, "FSsp", "FSmin", "FSArmorP", "FSbutton"},
    {"FST", "fst", T::Purple, G::D, kNone, "FSTsp", "FSTmin", "FSTArmorP", "FSTbutton"},
    {"FK", "fk", T::White, G::None, 3, "FKsp", "FKmin", "FKArmorP", "FKbutton"},
    {"FMX", "fmx", T::White, G::None, kNone, "FMXsp", "FMXmin", "FMXArmorP", "FMXbutton"},
    {"EF", "fe", T::Orange, G::E, kNone, "FEsp", "FEmin", "FEArmorP", "FEbutton"},
    {"SD", "sd", T::Blue, G::C, kNone, "SDsp", "SDmin", "SDArmorP", "SDbutton"},
    {"KD", "kd", T::White, G::None, 4, "KDsp", "KDmin", "KDArmorP", "KDbutton"},
    {"ED", "ed", T::Orange, G::E, kNone, "EDsp", "EDmin", "EDArmorP", "EDbutton"},
    {"BD", "bd", T::Purple, G::D, kNone, "BDsp", "BDmin", "BDArmorP", "BDbutton"},
    {"CSS", "css", T::Blue, G::C, kNone, "CSSsp", "CSSmin", "CSSArmorP", "CSSbutton"},
    {"CSG", "csg", T::Orange, G::E, kNone, "CSGsp", "CSGmin", "CSGArmorP", "CSGbutton"},
    {"CSF", "csf", T::Purple, G::D, kNone, "CSFsp", "CSFmin", "CSFArmorP", "CSFbutton"},
    {"CSB", "csb", T::Orange, G::E, kNone, "CSBsp", "CSBmin", "CSBArmorP", "CSBbutton"},
    {"BK", "bk", T::Blue, G::C, kNone, "BKsp", "BKmin", "BKArmorP", "BKbutton"},
    {"KB", "kb", T::White, G::None, 2, "KBsp", "KBmin", "KBArmorP", "KBbutton"},
    {"BUM", "bum", T::Orange, G::E, kNone, "BUMsp", "BUMmin", "BUMArmorP", "BUMbutton"},
    {"CSK", "csk", T::White, G::None, 1, "CSKsp", "CSKmin", "CSKArmorP", "CSKbutton"},
    {"FM", "fm", T::Blue, G::C, 5, "FMsp", "FMmin", "FMArmorP", "FMbutton"},
    {"BM", "bm", T::Purple, G::D, kNone, "BMsp", "BMmin", "BMArmorP", "BMbutton"},
    {"CSO", "cso", T::Green, G::B, kNone, "CSOsp", "CSOmin", "CSOArmorP", "CSObutton"},
    {"KN", "kn", T::White, G::None, 0, "KNsp", "KNmin", "KNArmorP", "KNbutton"},
    {"ZD", "zd", T::Green, G::D, kNone, "ZDsp", "ZDmin", "ZDArmorP", "ZDbutton"},
};

namespace {
// Returns the first matching row, so codes and the faction numbers other than kNoFaction must each
// appear in one row only; a second one would never be found.
template <class Match>
int findSuit(Match match) {
    for (int i = 0; i < kSuitCount; ++i)
        if (match(kSuits[i])) return i;
    return -1;
}
}  // namespace

// Compares the text of the wear column, with case: "EF" gives 7, while its field prefix "fe" gives
// -1.
int suitByCode(std::string_view code) {
    return findSuit([code](const SuitRow& r) { return code == r.wear; });
}
// kNoFaction is refused before the search because most rows carry it; otherwise -1 would return
// ZF, the first such row. Faction 2 gives 17 (KB) and faction 0 gives 23 (KN).
int suitByFaction(int faction) {
    return faction == kNoFaction ? -1 : findSuit([faction](const SuitRow& r) { return r.faction == faction; });
}
int defaultSuit() {
    // Searched once and then kept, as the table is constant. Callers index with the result
    // unchecked, so the KN row must exist.
    static const int kn = suitByCode("KN");
    return kn;
}

}  // namespace pustosh
