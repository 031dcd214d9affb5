#pragma once
// Faction membership of the player (on the object tagged "Player"). At the scene's early
// creation step the faction code of the game state record becomes one membership flag, the
// relations in Fractions, the one faction indicator shown and the faction's first respawn point.
#include "factions/fractions.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class joinfactions : public Component {
public:
    using Obj = Ref<GameObject>;
    bool csb = false, neub = false, banb = false, freeb = false, dutyb = false, mercsb = false, militaryb = false;
    Obj player;  // carries Fractions and Player; unset: this object
    Obj cs, neu, ban, free, duty, mercs, military;  // indicators, exactly one shown

    // Early creation step, so that every soldier's creation step already sees the membership.
    void awake() override;

    void Neutral();
    void CS();
    void Bandits();
    void Freedom();
    void Duty();
    void Military();
    void Mercs();
};

// What joining one faction sets; the table drives the six joining operations.
struct FactionJoin {
    const char* op;       // "CS", "Bandits" …
    int code;             // faction code of the game state record
    bool joinfactions::*flag;
    int Fractions::*relation;
    Ref<GameObject> joinfactions::*indicator;
    const char* respawnOp;  // respawn-point selection of Player
};
extern const FactionJoin kFactionJoins[6];

}  // namespace pustosh
