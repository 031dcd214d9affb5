/*
 * Ties operation names, respawn flags, bases and points together through pointers to Player
 * members, so that chooseRespawn can leave one flag set and Player::SpawnPositions can later turn
 * it into a place.
 */
#include "player/respawn_choice.hpp"

namespace pustosh {

const RespawnChoice kRespawnChoices[12] = {
    {"CSZeroResp", &Player::csspawnp},
    {"CSOneResp", &Player::csspawn1p},
    {"BanZeroResp", &Player::banspawnp},
    {"BanOneResp", &Player::banspawn1p},
    {"FreeZeroResp", &Player::freespawnp},
    {"FreeOneResp", &Player::freespawn1p},
    {"DutyZeroResp", &Player::dutyspawnp},
    {"DutyOneResp", &Player::dutyspawn1p},
    {"MilZeroResp", &Player::militaryspawnp},
    {"MilOneResp", &Player::militaryspawn1p},
    {"MercZeroResp", nullptr},
    {"MercOneResp", nullptr},
};

bool Player::*const kRespawnFlags[10] = {
    &Player::csspawnp,       &Player::csspawn1p,       &Player::banspawnp,  &Player::banspawn1p,
    &Player::freespawnp,     &Player::freespawn1p,     &Player::dutyspawnp, &Player::dutyspawn1p,
    &Player::militaryspawnp, &Player::militaryspawn1p,
};

// The digits in the names do not line up: csspawnp goes with bolota2, but banspawnp with svalka1.
// SpawnPositions stops at the first set flag even when its base is not held, and then uses
// neutralspawn.
const RespawnPoint kRespawnPoints[10] = {
    {&Player::csspawnp, &Player::bolota2, &Player::csspawn},
    {&Player::csspawn1p, &Player::bolota1, &Player::csspawn1},
    {&Player::banspawnp, &Player::svalka1, &Player::banspawn},
    {&Player::banspawn1p, &Player::svalka2, &Player::banspawn1},
    {&Player::freespawnp, &Player::dolina2, &Player::freespawn},
    {&Player::freespawn1p, &Player::dolina1, &Player::freespawn1},
    {&Player::dutyspawnp, &Player::agroprom1, &Player::dutyspawn},
    {&Player::dutyspawn1p, &Player::agroprom2, &Player::dutyspawn1},
    {&Player::militaryspawnp, &Player::kordon1, &Player::militaryspawn},
    {&Player::militaryspawn1p, &Player::kordon2, &Player::militaryspawn1},
};

// Clearing comes first, since the reverse order would wipe the new choice; a null flag leaves all
// ten off, which sends SpawnPositions to neutralspawn.
void chooseRespawn(Player& p, bool Player::*flag) {
    for (bool Player::*f : kRespawnFlags) p.*f = false;
    if (flag) p.*flag = true;
}

}  // namespace pustosh
