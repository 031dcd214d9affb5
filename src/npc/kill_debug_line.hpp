#pragma once
// A plain line on the display with the player's experience and enemy kills, until the level
// display and the kill list show them. Rewritten only when a number changes.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Text;

// The credit of the kills the player made (the last hit that struck the body was the player's),
// program-wide for the run: what the line shows. The stored credit (PlayerDispatch.exp,
// KillDispatch) also counts deaths near the player that others caused.
struct OwnKills {
    inline static int exp = 0;
    inline static int enemies = 0;
    // A death credited to the player: counted here too when the player made it.
    static void credit(bool byPlayer, int expGained, int enemyKills);
};

class KillDebugLine : public Component {
  public:
    Ref<Text> text;  // unset: the Text on this object

    void start() override;
    // Each frame: the line, when experience or kills changed.
    void update(float dt) override;

  private:
    int shownExp_ = -1;
    int shownKills_ = -1;
};

}  // namespace pustosh
