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

void chooseRespawn(Player& p, bool Player::*flag) {
    for (bool Player::*f : kRespawnFlags) p.*f = false;
    if (flag) p.*flag = true;
}

}  // namespace pustosh
