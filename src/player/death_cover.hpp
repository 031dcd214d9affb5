#pragma once
// Hides one display control while the player is dead and shows it again after the respawn: for
// controls outside the player's display (a scene's own windows and toggles) that the death and
// respawn screens would otherwise not cover. Only what it hid itself is shown again.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Player;

class DeathCover : public Component {
  public:
    Ref<Player> player;       // the player whose death hides it (scene value)
    Ref<GameObject> target;   // the control hidden (scene value)

    // Each frame: hidden while the player is dead.
    void update(float dt) override;

  private:
    bool hid_ = false;
};

}  // namespace pustosh
