#pragma once
// The player's ammunition reserves: one signed count of cartridges per calibre and the
// text control that shows it on the inventory screen. Firearms draw from them on reload;
// ammunition items, the respawn and the rewarded advert add to them. No bound is enforced.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Text;

class AmmoCount : public Component {
public:
    int pmammo = 0;
    int akammo = 0;
    int mkaammo = 0;
    int tozammo = 0;
    int svdammo = 0;
    int gaussammo = 0;
    int vssammo = 0;
    int pkmammo = 0;
    int glockammo = 0;
    int deagleammo = 0;
    int msrammo = 0;
    int rpgammo = 0;

    Ref<Text> pmammoi;
    Ref<Text> akammoi;
    Ref<Text> mkaammoi;
    Ref<Text> tozammoi;
    Ref<Text> svdammoi;
    Ref<Text> gaussammoi;
    Ref<Text> vssammoi;
    Ref<Text> pkmammoi;
    Ref<Text> glockammoi;
    Ref<Text> deagleammoi;
    Ref<Text> msrammoi;
    Ref<Text> rpgammot;
};

// One reserve with its text control, in the order the component lists them.
struct AmmoReserve {
    const char* name;
    int AmmoCount::*count;
    const char* textName;
    Ref<Text> AmmoCount::*text;
};
extern const AmmoReserve kAmmoReserves[12];

}  // namespace pustosh
