/*
 * Describes each base owner as a row of member pointers into Bases, joinfactions, NPCRegulator and
 * MerchOpen, so that callers loop over owners instead of naming fields. ownerRow() finds a row by
 * its enum value, and ownedByPlayersFaction() scans the whole table.
 */
#include "factions/base_owners.hpp"

#include "factions/bases.hpp"
#include "factions/joinfactions.hpp"
#include "npc/npc_regulator.hpp"
#include "trade/merch_open.hpp"

namespace pustosh {

// Rows must stand in the order of the BaseOwner enumerators, since ownerRow() uses the value as an
// index: BaseOwner::CS is 2 and has to be the third row.
const BaseOwnerRow kBaseOwners[kBaseOwnerCount] = {
    {BaseOwner::Military, &Bases::militaryachivb, &Bases::militaryachiv, &Bases::militarysmoke,
     &joinfactions::militaryb, &NPCRegulator::militaryogr, &MerchOpen::military},
    {BaseOwner::Bandit, &Bases::banditachivb, &Bases::banditachiv, &Bases::banditsmoke, &joinfactions::banb,
     &NPCRegulator::banditsogr, &MerchOpen::bandit},
    {BaseOwner::CS, &Bases::csachivb, &Bases::csachiv, &Bases::cssmoke, &joinfactions::csb,
     &NPCRegulator::csogr, &MerchOpen::cs},
    {BaseOwner::Freedom, &Bases::freeachivb, &Bases::freeachiv, &Bases::freesmoke, &joinfactions::freeb,
     &NPCRegulator::freedomogr, &MerchOpen::freedom},
    {BaseOwner::Duty, &Bases::dutyachivb, &Bases::dutyachiv, &Bases::dutysmoke, &joinfactions::dutyb,
     &NPCRegulator::dutyogr, &MerchOpen::duty},
    {BaseOwner::Merc, &Bases::mercachivb, &Bases::mercachiv, &Bases::mercsmoke, &joinfactions::mercsb,
     &NPCRegulator::mercsogr, &MerchOpen::merc},
    {BaseOwner::Neutral, &Bases::neutralachivb, &Bases::neutralachiv, &Bases::neutralsmoke,
     &joinfactions::neub, nullptr, nullptr},
};

const BaseOwnerRow& ownerRow(BaseOwner o) {
    return kBaseOwners[static_cast<int>(o)];
}

bool ownedByPlayersFaction(const Bases* base, const joinfactions* member) {
    if (!base || !member) return false;
    // Both flags must come from the same row: a Duty base and a CS player give false, a neutral
    // base and a neutral player give true.
    for (const BaseOwnerRow& row : kBaseOwners)
        if (base->*row.flag && member->*row.member) return true;
    return false;
}

}  // namespace pustosh
