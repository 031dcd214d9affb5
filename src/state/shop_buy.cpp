#include "state/shop_buy.hpp"

#include <string>

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

const ShopFlag kShopFlags[17] = {
    {"aksufirebool", &ShopBuy::aksufirebool},     {"aksuanimebool", &ShopBuy::aksuanimebool},
    {"aksulisichkibool", &ShopBuy::aksulisichkibool}, {"mkarozbool", &ShopBuy::mkarozbool},
    {"mkawhitebool", &ShopBuy::mkawhitebool},     {"mkaorangebool", &ShopBuy::mkaorangebool},
    {"csbool", &ShopBuy::csbool},                 {"banditbool", &ShopBuy::banditbool},
    {"freedombool", &ShopBuy::freedombool},       {"dutybool", &ShopBuy::dutybool},
    {"militarybool", &ShopBuy::militarybool},     {"mpfsnakebool", &ShopBuy::mpfsnakebool},
    {"angoblinbool", &ShopBuy::angoblinbool},     {"lkagreenbool", &ShopBuy::lkagreenbool},
    {"vallisbool", &ShopBuy::vallisbool},         {"vssgreenbool", &ShopBuy::vssgreenbool},
    {"svdblackbool", &ShopBuy::svdblackbool},
};

// The component type "ShopBuy" itself is registered by the shop, with its panels and purchases.
PUSTOSH_REGISTER {
    for (const ShopFlag& f : kShopFlags) reflect::staticField(std::string("ShopBuy.") + f.name, f.flag);
}

}  // namespace pustosh
