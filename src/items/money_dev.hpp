#pragma once
// Testmoney, the test control of development builds (never in a release): its button adds 3000
// stored money, 20 bolts and 20 coins, and from the first press on experience climbs by one a
// frame until it is past 85000.
#include "platform/scene/component.hpp"

namespace pustosh {

class Testmoney : public Component {
  public:
    static constexpr int kExpCeiling = 85000;

    bool pressed = false;

    // The test button's action.
    void TestMoneyAdd();
    // Each frame after the first press: +1 experience while it is at most 85000.
    void update(float dt) override;
};

}  // namespace pustosh
