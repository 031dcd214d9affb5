#pragma once
// A plain line on the display with the player's experience and enemy kills, until the level
// display and the kill list show them. Rewritten only when a number changes.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Text;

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
