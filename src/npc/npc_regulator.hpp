#pragma once
// The scene's live soldier counts and caps per faction (on the object tagged "NPCRegulator").
// A soldier's death lowers its faction's count, whoever created it, so a count may go below 0.
#include "platform/scene/component.hpp"

namespace pustosh {

class NPCRegulator : public Component {
  public:
    int military = 0, militaryogr = 0;
    int bandits = 0, banditsogr = 0;
    int freedom = 0, freedomogr = 0;
    int cs = 0, csogr = 0;
    int duty = 0, dutyogr = 0;
    int mercs = 0, mercsogr = 0;
};

}  // namespace pustosh
