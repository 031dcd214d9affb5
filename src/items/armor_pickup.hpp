#pragma once
// A suit lying in the world (the 25 classes KNArmorP ... MEArmorP, one behaviour); its take button
// calls the wear operation.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "state/world_pickup.hpp"

namespace pustosh {

class ArmorChanger;

class SuitPickup : public WorldPickup {
public:
    explicit SuitPickup(int suit) : suit_(suit) {}
    int suit() const { return suit_; }

protected:
    bool alreadyTaken() override;
    const char* buttonTag() const override;

private:
    int suit_;
    Ref<ArmorChanger> selector_;
};

}  // namespace pustosh
