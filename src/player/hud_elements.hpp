#pragma once
// The 26 heads-up display elements of the player that death hides and the respawn shows again,
// in the order each of them goes through them (they differ only in the last two).
#include <array>

#include "player/player.hpp"

namespace pustosh {

using HudElement = Player::Obj Player::*;

inline constexpr std::array<HudElement, 26> kHudDeathOrder = {
    &Player::uibioback,       &Player::uibiobar,      &Player::uibio,         &Player::uichest,
    &Player::uifixedjoystick, &Player::uihpback,      &Player::uihpbar,       &Player::uihp,
    &Player::uiinfected,      &Player::uiinjured,     &Player::uirradiated,   &Player::uihungerwar,
    &Player::uithirstwar,     &Player::uiradback,     &Player::uiradbar,      &Player::uirrad,
    &Player::uireload,        &Player::uishot,        &Player::uiitembuttons, &Player::uibullets,
    &Player::uitalkbuttons,   &Player::uibasebuttons, &Player::uipause,       &Player::uifonar,
    &Player::uikilllist,      &Player::uiarmor,
};

inline constexpr std::array<HudElement, 26> kHudRespawnOrder = [] {
    std::array<HudElement, 26> order = kHudDeathOrder;
    order[24] = &Player::uiarmor;
    order[25] = &Player::uikilllist;
    return order;
}();

}  // namespace pustosh
