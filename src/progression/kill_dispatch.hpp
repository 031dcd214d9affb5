#pragma once
// The player's kill counters, program-wide for the run (loaded from and saved to the profile
// elsewhere). Raised by the death of enemy soldiers and mutants near the player. A KillDispatch
// on a panel writes the four counters into its labels every frame.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Text;

// What a number label was last given by showNumber; starts at a value no int has.
constexpr long long kNothingShown = -(1LL << 40);

class KillDispatch : public Component {
  public:
    inline static int enemies = 0;
    inline static int zombies = 0;
    inline static int boars = 0;
    inline static int bloodsuckers = 0;

    Ref<Text> enemiestext;
    Ref<Text> zombiestext;
    Ref<Text> boarstext;
    Ref<Text> bloodsuckerstext;

    // Each frame: the counters as decimal text.
    void update(float dt) override;

  private:
    long long shown_[4] = {kNothingShown, kNothingShown, kNothingShown, kNothingShown};
};

// Writes `value` as decimal text into `label` (if set) when it differs from `shown`, the number
// last written there.
void showNumber(Text* label, int value, long long& shown);

}  // namespace pustosh
