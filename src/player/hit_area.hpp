#pragma once
// The player's hit area for rounds: a trigger on a child of the player object, reaching from the
// feet to well above the head. Soldiers aim at the player's origin and their rounds leave 10
// degrees above the aim line, so at the far end of their reach a round passes about two units
// above the origin; the player's solid body (which also stands on the ground and bumps into
// ceilings) is too short for that. A round entering the area is dealt with as the player's own
// contact handling deals with it (once per round, whichever of the two it touches first) and
// stops there. Nothing else (zones, pickups) reacts to this area.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Player;

class PlayerHitArea : public Component {
  public:
    Ref<Player> player;  // the player hit; unset: the Player on the nearest parent that has one

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace pustosh
