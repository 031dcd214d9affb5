#pragma once
// The level display: turns the experience of the game state record into a level (1 to 50, with
// no 13 and no 48) and the experience at which the next level begins, every frame, and keeps a
// lock overlay over each weapon until the experience reaches its unlock threshold.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "progression/kill_dispatch.hpp"

namespace pustosh {

class GameObject;
class Text;

// The fourteen weapons locked by experience, in the order of the display's fields.
constexpr int kLockCount = 14;
struct WeaponLock {
    const char* field;  // the overlay's field on PlayerLevel
    int threshold;      // experience that unlocks it
};
extern const WeaponLock kWeaponLocks[kLockCount];

// One experience band: from `from` up to the next band's `from` - 1.
struct LevelBand {
    int from;
    int level;
    int lock;  // index into kWeaponLocks of the overlay hidden in this band, or -1
};
constexpr int kBandCount = 48;
constexpr int kLevelCap = 95000;  // from here on no band matches
extern const LevelBand kLevelBands[kBandCount];
// The band containing `exp` (0 <= exp < kLevelCap), or null.
const LevelBand* levelBand(int exp);
// The first experience of the band after `band`.
int nextBandStart(const LevelBand* band);

class PlayerLevel : public Component {
  public:
    int level = 1;
    int exp = 0;
    int need = 30;
    Ref<Text> leveltext;
    Ref<Text> exptext;
    Ref<Text> needtext;
    std::array<Ref<GameObject>, kLockCount> locks;  // glock ... gauss

    // Shows each overlay while `exp` is below its threshold; the PKM's is only ever hidden.
    void InventoryUpdate();

    // Each frame: overlays from last frame's experience, the labels, then the new level.
    void update(float dt) override;

  private:
    long long shown_[3] = {kNothingShown, kNothingShown, kNothingShown};  // last written to the labels
};

}  // namespace pustosh
