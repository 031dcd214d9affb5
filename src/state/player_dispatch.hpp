#pragma once
// The game state record: the signed-in player's values that every scene needs — faction,
// loadout gun, chosen weapon skins, experience and the three currencies of the profile — and
// whether play has been started in this run. The values are program-wide and outlive every
// scene load; the component on a scene object only carries the selection operations the
// menu's controls are bound to and the sign-out reset.
#include "platform/scene/component.hpp"

namespace pustosh {

class PlayerDispatch : public Component {
public:
    // Program-wide record, in declaration order. Everything starts at 0 / false.
    inline static int armor = 0;    // declared; nothing reads or writes it
    inline static int faction = 0;  // faction code 0..6 (0 neutral)
    inline static int gun = 0;      // loadout gun code 0..16 (0 the PM)
    inline static int money = 0;    // stored money balance (not the carried cash)
    inline static int bolt = 0;
    inline static int coins = 0;
    inline static int aksuskins = 0;
    inline static int mkaskins = 0;
    inline static int svdskins = 0;
    inline static int vssskins = 0;
    inline static int valskins = 0;
    inline static int lkaskins = 0;
    inline static int anskins = 0;
    inline static int mpfskins = 0;
    inline static int exp = 0;
    inline static bool canexchangeinfowithcloud = false;  // play started from the menu in this run

    // Sign-out: experience and currencies to 0 and eleven shop ownership flags cleared; the
    // choices of faction, gun and skins and the start-of-play flag stay.
    void LogOut();
};

// One selection operation of the menu: stores `value` into one record field.
struct DispatchSelection {
    const char* op;
    int* field;
    int value;
};

// The seven faction, seventeen loadout gun and twelve skin selections, in table order.
extern const DispatchSelection kFactionSelections[7];
extern const DispatchSelection kGunSelections[17];
extern const DispatchSelection kSkinSelections[12];

}  // namespace pustosh
