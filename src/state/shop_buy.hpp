#pragma once
// Ownership of the shop's items: one program-wide flag per weapon skin or faction unlock,
// false at program start, filled from the cloud profile and set by purchases. The shop's
// panels and purchases live with the shop; the flags are declared here because the sign-out
// reset of the game state record clears most of them.
#include "platform/scene/component.hpp"

namespace pustosh {

class ShopBuy : public Component {
public:
    inline static bool aksufirebool = false;
    inline static bool aksuanimebool = false;
    inline static bool aksulisichkibool = false;
    inline static bool mkarozbool = false;
    inline static bool mkawhitebool = false;
    inline static bool mkaorangebool = false;
    inline static bool csbool = false;
    inline static bool banditbool = false;
    inline static bool freedombool = false;
    inline static bool dutybool = false;
    inline static bool militarybool = false;
    inline static bool mpfsnakebool = false;
    inline static bool angoblinbool = false;
    inline static bool lkagreenbool = false;
    inline static bool vallisbool = false;
    inline static bool vssgreenbool = false;
    inline static bool svdblackbool = false;
};

struct ShopFlag {
    const char* name;
    bool* flag;
};

// The seventeen ownership flags in declaration order; the first eleven are the ones sign-out clears.
extern const ShopFlag kShopFlags[17];
constexpr int kShopFlagsClearedAtLogOut = 11;

}  // namespace pustosh
