#pragma once
// The seven armed sides of the world that soldiers and their guns look for: the six factions,
// each known by the scene tag its soldiers bear, and the mutants. Tag ids are interned once.
#include <array>
#include <cstddef>

namespace pustosh {

enum class Side : int { CS, Bandit, Freedom, Duty, Military, Merc, Mutant };
constexpr size_t kSideCount = 7;

struct SideInfo {
    const char* tag;        // scene tag of its soldiers ("CS" …, "Mutant")
    const char* suffix;     // operation suffix: FindClosest<suffix>, EnemyCel<suffix>
    const char* fieldName;  // nearest-object field suffix: _closest<fieldName>
    const char* checkTag;   // tag of the body-sized check area its soldiers carry, or null
};
extern const std::array<SideInfo, kSideCount> kSides;

inline const SideInfo& sideInfo(Side s) {
    return kSides[static_cast<size_t>(s)];
}
inline size_t sideIndex(Side s) {
    return static_cast<size_t>(s);
}
// Interned tag id of a side's soldiers (asked thirteen times per soldier per frame, so inline).
namespace side_detail {
extern std::array<int, kSideCount> tagIds;
extern bool tagIdsReady;
void internTagIds();
}  // namespace side_detail
inline int sideTagId(Side s) {
    if (!side_detail::tagIdsReady) side_detail::internTagIds();
    return side_detail::tagIds[sideIndex(s)];
}

// Interned ids of the other tags the soldiers test, taken once.
struct NpcTags {
    int player, position, puzir, attackpoint, attackpointsecond, regulator, weaponEnemy, globalLight;
    static const NpcTags& get();
};

}  // namespace pustosh
