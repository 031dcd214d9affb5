#pragma once
// `Galochki`: the check marks of the faction chosen in the menu, one shown at a time, each choice
// remembered for the run; `BuyDonate`: a 50-coin unlock that lifts a lock until the scene loads again.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

class Galochki : public Component {
  public:
    inline static bool neutralb = false;
    inline static bool csb = false;
    inline static bool banditb = false;
    inline static bool freedomb = false;
    inline static bool dutyb = false;
    inline static bool militaryb = false;
    inline static bool mercb = false;

    static constexpr int kMarks = 7;
    std::array<Ref<GameObject>, kMarks> marks;  // neutral, cs, bandit, freedom, duty, military, merc

    // Shows mark i, hides the other six, sets its flag.
    void Mark(int i);
    // Creation: each set flag's operation in order, so the last set one shows.
    void start() override;
};

class BuyDonate : public Component {
  public:
    Ref<GameObject> block;  // the lock over what it unlocks

    // With 50 coins or more: hides the lock and takes 50 coins. An unlock already made (the lock
    // hidden) is not charged again.
    void Buy();
};

}  // namespace pustosh
