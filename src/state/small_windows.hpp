#pragma once
// Small interface helpers of the scenes: a loading window that closes itself, a canvas shown at
// creation, the death screen shown by its animation, an object shown while the player stands in
// an area, and the talk windows closed when the player walks away.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class FirstLoad : public Component {
  public:
    Ref<GameObject> loadingwindow;
    static constexpr float kDelay = 4.0f;
    void start() override;  // schedules Close
    void Close();
};

class CanvasOn : public Component {
  public:
    Ref<GameObject> canvas;
    void start() override;
};

class dsactiv : public Component {
  public:
    Ref<GameObject> deathscreen;
    void DSActiv();
};

// Counts the player's colliders inside the area, so a player with two colliders keeps the
// object shown until both have left.
class LocationOpt : public Component {
  public:
    Ref<GameObject> location;
    int x = 0;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update(float dt) override;
};

// Leaving the area closes the four talk windows of the player's trader buttons.
class windowclose : public Component {
  public:
    void onTriggerExit(Collider& other) override;
};

}  // namespace pustosh
