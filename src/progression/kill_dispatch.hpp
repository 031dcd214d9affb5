#pragma once
// The player's kill counters, program-wide for the run (loaded from and saved to the profile
// elsewhere). Raised by the death of enemy soldiers and mutants near the player.
#include "platform/scene/component.hpp"

namespace pustosh {

class KillDispatch : public Component {
  public:
    inline static int enemies = 0;
    inline static int zombies = 0;
    inline static int boars = 0;
    inline static int bloodsuckers = 0;
};

}  // namespace pustosh
