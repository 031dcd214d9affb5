/*
 * Registers IsDead, and the one empty NpcMarker class under six names, so that scene data can name
 * each marker while the code needs one type.
 */
#include "npc/markers.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

namespace {
constexpr const char* kMarkerNames[] = {"SoldiersCard",       "EnemyClearSkyLeader", "EnemyDutyLeader",
                                        "EnemyFreedomLeader", "EnemyMercsLeader",    "EnemyMilitaryLeader"};
}

PUSTOSH_REGISTER {
    reflect::type<IsDead>("IsDead", "npc").field("dead", &IsDead::dead);
    for (const char* name : kMarkerNames) reflect::type<NpcMarker>(name, "npc");
}

}  // namespace pustosh
