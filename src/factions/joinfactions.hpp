#pragma once
// Faction membership of the player (on the object tagged "Player"). At the scene's early
// creation step the faction code of the game state record becomes one membership flag, the
// relations in Fractions, the one faction indicator shown and the faction's first respawn point.
#include "factions/fractions.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

struct FactionJoin;

class joinfactions : public Component {
  public:
    using Obj = Ref<GameObject>;
    bool csb = false, neub = false, banb = false, freeb = false, dutyb = false, mercsb = false,
         militaryb = false;
    Obj player;                                     // carries Fractions and Player; unset: this object
    Obj cs, neu, ban, free, duty, mercs, military;  // indicators, exactly one shown

    // Early creation step, so that every soldier's creation step already sees the membership.
    void awake() override;

    // Neutral: no faction, every relation hostile, the neutral indicator.
    void Neutral();
    // Joins one faction: its flag and indicator alone, 200 toward it and -200 toward the others,
    // its first respawn point. The six operations CS, Bandits, Freedom, Duty, Military and Mercs.
    void Join(const FactionJoin& faction);
};

// What joining one faction sets; the table drives the six joining operations.
struct FactionJoin {
    const char* op;  // "CS", "Bandits" …
    int code;        // faction code of the game state record
    bool joinfactions::*flag;
    int Fractions::*relation;
    Ref<GameObject> joinfactions::*indicator;
    const char* respawnOp;  // respawn-point selection of Player
};
extern const FactionJoin kFactionJoins[6];

}  // namespace pustosh
