#pragma once
// Small components with no behaviour: IsDead marks a soldier's or mutant's body, SoldiersCard
// and the five faction leaders are markers that carry nothing.
#include "platform/scene/component.hpp"

namespace pustosh {

class IsDead : public Component {
  public:
    bool dead = false;  // set when the soldier or mutant dies
};

class NpcMarker : public Component {};

}  // namespace pustosh
