#pragma once
// The player's standing with each faction (on the player object): negative means that
// faction's soldiers fire at the player. joinfactions rewrites the values when a scene starts.
#include "platform/scene/component.hpp"

namespace pustosh {

class Fractions : public Component {
  public:
    int military = -30;
    int bandits = -15;
    int clearsky = 5;
    int freedom = 5;
    int duty = 5;
    int mercs = -30;
};

}  // namespace pustosh
