#pragma once
// A suit lying in the world (the 25 classes KNArmorP ... MEArmorP, one behaviour). While the
// player stands in its trigger area the suit's take button is shown; the button calls the wear
// operation. It lies for 60 seconds, and vanishes as soon as the player wears the same suit by
// any route.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class ArmorChanger;

class SuitPickup : public Component {
public:
    explicit SuitPickup(int suit) : suit_(suit) {}
    int suit() const { return suit_; }

    // Creation step: the pickup's 60 seconds start.
    void start() override;
    // Each frame: gone while the player wears this suit.
    void update(float dt) override;
    // The player entering / leaving the trigger area shows / hides the take button.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void DesGO();

private:
    int suit_;
    Ref<ArmorChanger> selector_;
    void takeButton(Collider& other, bool on);
};

}  // namespace pustosh
