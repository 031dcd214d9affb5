#pragma once
// The respawn-choice operations of Player: each sets one chosen-respawn flag and clears the
// other nine (the two Merc choices clear all ten). Joining a faction runs its "Zero" choice; the
// "One" choices are bound to scene controls.
#include "player/player.hpp"

namespace pustosh {

struct RespawnChoice {
    const char* op;
    bool Player::*flag;  // null: none set
};
extern const RespawnChoice kRespawnChoices[12];

// The ten chosen-respawn flags in the order the respawn reads them.
extern bool Player::*const kRespawnFlags[10];

void chooseRespawn(Player& p, bool Player::*flag);

// The respawn points in the order the respawn tries them: the chosen-respawn flag, the base that
// must belong to the player's faction, and the point.
struct RespawnPoint {
    bool Player::*flag;
    Ref<GameObject> Player::*base;
    Ref<GameObject> Player::*point;
};
extern const RespawnPoint kRespawnPoints[10];

}  // namespace pustosh
