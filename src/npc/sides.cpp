/*
 * Holds the table of sides and turns scene tags into integer ids once, so later tests compare
 * numbers instead of strings.
 */
#include "npc/sides.hpp"

#include "platform/scene/names.hpp"

namespace pustosh {

// The rows must follow the order of the Side enum, because its values index this table and tagIds.
const std::array<SideInfo, kSideCount> kSides = {{
    {"CS", "CS", "cs", "CSCheck"},
    {"Bandit", "Bandit", "bandit", "BanditCheck"},
    {"Freedom", "Freedom", "freedom", "FreedomCheck"},
    {"Duty", "Duty", "duty", "DutyCheck"},
    {"Military", "Military", "military", "MilitaryCheck"},
    {"Merc", "Merc", "merc", "MercCheck"},
    {"Mutant", "Enemy", "enemy", nullptr},
}};

namespace side_detail {

std::array<int, kSideCount> tagIds{};
bool tagIdsReady = false;

void internTagIds() {
    for (size_t i = 0; i < kSideCount; ++i) tagIds[i] = TagTable::instance().intern(kSides[i].tag);
    tagIdsReady = true;
}

}  // namespace side_detail

const NpcTags& NpcTags::get() {
    static const NpcTags tags = [] {
        TagTable& t = TagTable::instance();
        // The ids are matched to the fields of NpcTags by position, so both orders must change
        // together.
        return NpcTags{t.intern("Player"),      t.intern("Position"),          t.intern("Puzir"),
                       t.intern("attackpoint"), t.intern("attackpointsecond"), t.intern("NPCRegulator"),
                       t.intern("WeaponEnemy"), t.intern("GlobalLight2D")};
    }();
    return tags;
}

}  // namespace pustosh
