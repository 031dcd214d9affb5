#pragma once
// Ownership of the shop's items: one program-wide flag per weapon skin or faction unlock,
// false at program start, filled from the cloud profile and set by purchases. A ShopBuy on the
// shop's window sells them: each item has two objects shown while it is for sale (its name and
// the name with "b") and one shown once it is owned (the name with "bn").
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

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

    static constexpr int kItems = 17;
    struct ItemObjects {
        Ref<GameObject> sale, saleb, owned;
    };
    std::array<ItemObjects, kItems> items;  // in the order of kShopItems
    Ref<GameObject> money;                  // scene value; nothing uses it

    // Buys item `i`: with its price in its currency, shows it owned, takes the price, sets its
    // flag. An owned item is not charged again.
    void Buy(int i);
    // Shows item `i` for sale again (flags and currencies untouched).
    void Back(int i);
    // Brings every item's objects in line with its flag.
    void LoadData();

    // Each time the shop is enabled: LoadData after 1 s.
    void onEnable() override;
};

struct ShopFlag {
    const char* name;
    bool* flag;
};

// The seventeen ownership flags in declaration order; the first eleven are the ones sign-out clears.
extern const ShopFlag kShopFlags[17];
constexpr int kShopFlagsClearedAtLogOut = 11;

// The items in the order the shop's load goes through them.
struct ShopItem {
    const char* object;  // base name of its three objects
    const char* buy;     // buy operation
    const char* back;    // back operation
    int price;
    int* currency;  // PlayerDispatch::money or ::bolt
    bool* flag;
};
extern const ShopItem kShopItems[ShopBuy::kItems];

}  // namespace pustosh
