/*
 * Ties each reserve's count and text control to their registered names through pointers to
 * members, so that code can walk the reserves in a loop instead of naming every field.
 */
#include "weapons/ammo_count.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

// The names are matched as written: the last text control is rpgammot, while the other eleven end
// in i.
const AmmoReserve kAmmoReserves[12] = {
    {"pmammo", &AmmoCount::pmammo, "pmammoi", &AmmoCount::pmammoi},
    {"akammo", &AmmoCount::akammo, "akammoi", &AmmoCount::akammoi},
    {"mkaammo", &AmmoCount::mkaammo, "mkaammoi", &AmmoCount::mkaammoi},
    {"tozammo", &AmmoCount::tozammo, "tozammoi", &AmmoCount::tozammoi},
    {"svdammo", &AmmoCount::svdammo, "svdammoi", &AmmoCount::svdammoi},
    {"gaussammo", &AmmoCount::gaussammo, "gaussammoi", &AmmoCount::gaussammoi},
    {"vssammo", &AmmoCount::vssammo, "vssammoi", &AmmoCount::vssammoi},
    {"pkmammo", &AmmoCount::pkmammo, "pkmammoi", &AmmoCount::pkmammoi},
    {"glockammo", &AmmoCount::glockammo, "glockammoi", &AmmoCount::glockammoi},
    {"deagleammo", &AmmoCount::deagleammo, "deagleammoi", &AmmoCount::deagleammoi},
    {"msrammo", &AmmoCount::msrammo, "msrammoi", &AmmoCount::msrammoi},
    {"rpgammo", &AmmoCount::rpgammo, "rpgammot", &AmmoCount::rpgammot},
};

// Two passes over the table register all counts before all text controls, the order in which the
// class declares them.
PUSTOSH_REGISTER {
    auto b = reflect::type<AmmoCount>("AmmoCount", "weapons");
    for (const AmmoReserve& r : kAmmoReserves) b.field(r.name, r.count);
    for (const AmmoReserve& r : kAmmoReserves) b.field(r.textName, r.text);
}

}  // namespace pustosh
