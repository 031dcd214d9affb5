/*
 * Registers the twelve counters of NPCRegulator as reflected fields, from one table that pairs
 * each field name with a pointer to its member.
 */
#include "npc/npc_regulator.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

namespace {
struct CountField {
    const char* name;
    int NPCRegulator::*field;
};
// A counter added to the class needs its own row here; without one it would be missing from the
// registered fields.
constexpr CountField kCountFields[] = {
    {"military", &NPCRegulator::military},
    {"militaryogr", &NPCRegulator::militaryogr},
    {"bandits", &NPCRegulator::bandits},
    {"banditsogr", &NPCRegulator::banditsogr},
    {"freedom", &NPCRegulator::freedom},
    {"freedomogr", &NPCRegulator::freedomogr},
    {"cs", &NPCRegulator::cs},
    {"csogr", &NPCRegulator::csogr},
    {"duty", &NPCRegulator::duty},
    {"dutyogr", &NPCRegulator::dutyogr},
    {"mercs", &NPCRegulator::mercs},
    {"mercsogr", &NPCRegulator::mercsogr},
};
}  // namespace

PUSTOSH_REGISTER {
    auto t = reflect::type<NPCRegulator>("NPCRegulator", "npc");
    for (const CountField& f : kCountFields) t.field(f.name, f.field);
}

}  // namespace pustosh
