#pragma once
// A gun lying in the world. While the player stands in its trigger area its take button is
// shown; the button calls the selector. It lies for 60 seconds, and vanishes as soon as the
// player carries the same gun by any route.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class WeaponChange;

class GunPickup : public Component {
public:
    explicit GunPickup(int gun) : gun_(gun) {}
    int gun() const { return gun_; }

    // Creation step: the pickup's 60 seconds start.
    void start() override;
    // Each frame: gone once the player carries this gun.
    void update(float dt) override;
    // The player entering / leaving the trigger area shows / hides the take button.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void DesGO();

private:
    int gun_;
    Ref<WeaponChange> selector_;
    void showButton(Collider& other, const char* op);
};

// Nineteen loadout button references of the menu; no behaviour.
class gunbuttonscontroller : public Component {
public:
    static constexpr const char* kFields[19] = {"ak",  "aksu", "pm",  "mf",  "svd",   "msr",   "gauss",
                                                "pkm", "glock", "toz", "an",  "groza", "mosin", "mpf",
                                                "val", "lka",  "vss", "aksuc", "svdc"};
    Ref<GameObject> buttons[19];
};

}  // namespace pustosh
