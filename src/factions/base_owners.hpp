#pragma once
// The seven owners a base can have (six factions and neutral) and what each owner means on a
// base, on the player's membership, in the soldier caps and in the merchant zone. One table
// drives base capture, the respawn's ownership test and the merchant zone's respawn button.
#include "platform/scene/ref.hpp"

namespace pustosh {

class Bases;
class GameObject;
class joinfactions;
class MerchOpen;
class NPCRegulator;

enum class BaseOwner { Military, Bandit, CS, Freedom, Duty, Merc, Neutral };
inline constexpr int kBaseOwnerCount = 7;

struct BaseOwnerRow {
    BaseOwner owner;
    bool Bases::*flag;               // ownership flag on the base
    Ref<GameObject> Bases::*marker;  // owner marker
    Ref<GameObject> Bases::*smoke;   // smoke in the owner's colour
    bool joinfactions::*member;      // the player's membership flag
    int NPCRegulator::*cap;          // soldier cap; null for neutral
    bool MerchOpen::*present;        // soldiers of the faction in the zone; null for neutral
};
// In the order the base declares its fields (Military first, neutral last).
extern const BaseOwnerRow kBaseOwners[kBaseOwnerCount];

const BaseOwnerRow& ownerRow(BaseOwner o);

// True when, for one of the seven owners, the base's flag and the player's membership are both
// set. A missing base or membership owns nothing.
bool ownedByPlayersFaction(const Bases* base, const joinfactions* member);

}  // namespace pustosh
