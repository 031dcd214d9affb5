#pragma once
// On a thing lying in the world (a gun, a suit, an item): its name shows over it while the
// player stands in its trigger area. The name is drawn by the scene's effects (fx.hpp), so it
// changes nothing the game does.
#include <string>

#include "platform/scene/component.hpp"

namespace pustosh {

class Collider;

class PickupName : public Component {
  public:
    std::string text;     // the name, in Russian
    float height = 1.2f;  // world units above its drawing ("Look" child) or the object

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;
    // Each frame while the player is in the area: the name for this frame.
    void update(float dt) override;

    bool shown() const { return inside_ > 0; }

  private:
    int inside_ = 0;  // the player's colliders in the area
};

}  // namespace pustosh
