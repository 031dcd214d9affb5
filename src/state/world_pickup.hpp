#pragma once
// Something lying in the world to be taken (a gun, a suit). While the player stands in its
// trigger area its take button is shown; it lies for 60 seconds, and vanishes as soon as the
// player has the same thing by any route.
#include "platform/scene/component.hpp"

namespace pustosh {

class WorldPickup : public Component {
public:
    static constexpr float kLifetime = 60.0f;

    // Creation step: the pickup's 60 seconds start.
    void start() override;
    // Each frame: gone once the player has what it holds.
    void update(float dt) override;
    // The player entering / leaving the trigger area shows / hides the take button.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // A pickup that goes (taken, expired, removed, switched off) while the player stands in it
    // hides its take button too: a button is shown exactly while the player is inside a pickup
    // that still exists. Another pickup with the same button still holding the player keeps it.
    void onDisable() override;
    void DesGO();

protected:
    // Whether the player already carries or wears what this pickup holds.
    virtual bool alreadyTaken() = 0;
    // The tag of the object holding this pickup's take button.
    virtual const char* buttonTag() const = 0;

private:
    void takeButton(bool on);
    void leave();
    bool playerInside_ = false;
};

}  // namespace pustosh
