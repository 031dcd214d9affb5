#pragma once
// A gun lying in the world (the twenty pickup classes, one behaviour); its take button calls the
// selector.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "state/world_pickup.hpp"

namespace pustosh {

class WeaponChange;

class GunPickup : public WorldPickup {
public:
    explicit GunPickup(int gun) : gun_(gun) {}
    int gun() const { return gun_; }

protected:
    bool alreadyTaken() override;
    const char* buttonTag() const override;

private:
    int gun_;
    Ref<WeaponChange> selector_;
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
