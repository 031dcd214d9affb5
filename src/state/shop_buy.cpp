/*
 * Sells items by table: a row of kShopItems ties an item's price, currency and ownership flag to
 * the scene objects at the same index of `items`. Buy charges and sets the flag, while LoadData
 * redraws from the flags a second after the shop is enabled. Flags and balances are static, so
 * they are shared by every ShopBuy and outlive the scene. The registration at the end builds
 * property and operation names from the same rows.
 */
#include "state/shop_buy.hpp"

#include <functional>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

// Sign-out clears by position, here aksufirebool to militarybool, so a flag inserted among them
// would push militarybool out of the cleared range. The order differs from kShopItems: index 0 is
// aksufirebool here but the "cs" row there, so an index of one table must not be used in the
// other.
const ShopFlag kShopFlags[17] = {
    {"aksufirebool", &ShopBuy::aksufirebool},
    {"aksuanimebool", &ShopBuy::aksuanimebool},
    {"aksulisichkibool", &ShopBuy::aksulisichkibool},
    {"mkarozbool", &ShopBuy::mkarozbool},
    {"mkawhitebool", &ShopBuy::mkawhitebool},
    {"mkaorangebool", &ShopBuy::mkaorangebool},
    {"csbool", &ShopBuy::csbool},
    {"banditbool", &ShopBuy::banditbool},
    {"freedombool", &ShopBuy::freedombool},
    {"dutybool", &ShopBuy::dutybool},
    {"militarybool", &ShopBuy::militarybool},
    {"mpfsnakebool", &ShopBuy::mpfsnakebool},
    {"angoblinbool", &ShopBuy::angoblinbool},
    {"lkagreenbool", &ShopBuy::lkagreenbool},
    {"vallisbool", &ShopBuy::vallisbool},
    {"vssgreenbool", &ShopBuy::vssgreenbool},
    {"svdblackbool", &ShopBuy::svdblackbool},
};

namespace {
int* const kMoney = &PlayerDispatch::money;
// The rows hold pointers to the live balances, so Buy checks and charges the current amount.
int* const kBolt = &PlayerDispatch::bolt;
// Index of the "military" row in kShopItems; it has to follow that row if the table is reordered.
constexpr int kMilitary = 4;  // its objects are left as they are by the load when it is not owned

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

// The row number is the item number everywhere: in `items`, in Buy and Back and in the registered
// operations. The strings become registered names, so a change to one must be matched wherever it
// is used. The "cs" row gives the properties "cs", "csb" and "csbn" and the operations "CS" and
// "CSBack".
const ShopItem kShopItems[ShopBuy::kItems] = {
    {"cs", "CS", "CSBack", 5, kBolt, &ShopBuy::csbool},
    {"bandit", "Bandit", "BanditBack", 5, kBolt, &ShopBuy::banditbool},
    {"freedom", "Freedom", "FreedomBack", 2000, kMoney, &ShopBuy::freedombool},
    {"duty", "Duty", "DutyBack", 2000, kMoney, &ShopBuy::dutybool},
    {"military", "Military", "MilitaryBack", 20, kBolt, &ShopBuy::militarybool},
    {"aksufire", "AKSUFire", "AKSUFireBack", 2000, kMoney, &ShopBuy::aksufirebool},
    {"aksuanime", "AKSUAnime", "AKSUAnimeBack", 3000, kMoney, &ShopBuy::aksuanimebool},
    {"aksulisichki", "AKSULischki", "AKSULischkiBack", 3000, kMoney, &ShopBuy::aksulisichkibool},
    {"mkaroz", "MKAPink", "MKAPinkBack", 3000, kMoney, &ShopBuy::mkarozbool},
    {"mkawhite", "MKAWhite", "MKAWhiteBack", 10, kBolt, &ShopBuy::mkawhitebool},
    {"mkaorange", "MKAOrange", "MKAOrangeBack", 3000, kMoney, &ShopBuy::mkaorangebool},
    {"mpfsnake", "MPFSnake", "MPFSnakeBack", 3000, kMoney, &ShopBuy::mpfsnakebool},
    {"angoblin", "ANGoblin", "ANGoblinBack", 10, kBolt, &ShopBuy::angoblinbool},
    {"lkagreen", "LkaGreen", "LkaGreenBack", 10, kBolt, &ShopBuy::lkagreenbool},
    {"vallis", "VALLis", "VALLisBack", 3000, kMoney, &ShopBuy::vallisbool},
    {"vssgreen", "VSSBlack", "VSSBlackBack", 3000, kMoney, &ShopBuy::vssgreenbool},
    {"svdblack", "SVDBlack", "SVDBlackBack", 10, kBolt, &ShopBuy::svdblackbool},
};

void ShopBuy::onEnable() {
    // The method is named by a string, so the compiler will not notice if LoadData is renamed.
    invoke("LoadData", 1.0f);
}

// `i` must be 0 to kItems - 1, since it indexes both arrays directly. A balance equal to the price
// is enough: 5 bolts buy "cs" and leave 0, while 4 return early with nothing changed. The price is
// taken only after that check, so a purchase cannot make the balance negative.
void ShopBuy::Buy(int i) {
    const ShopItem& item = kShopItems[i];
    // Owned already: a second press (or a press on an owned item) never charges again.
    if (*item.flag || *item.currency < item.price) return;
    show(items[i].sale, false);
    show(items[i].saleb, false);
    show(items[i].owned, true);
    *item.currency -= item.price;
    *item.flag = true;
}

void ShopBuy::Back(int i) {
    show(items[i].sale, true);
    show(items[i].saleb, true);
    show(items[i].owned, false);
}

// An owned item is shown owned directly: its balance is not touched.
void ShopBuy::LoadData() {
    for (int i = 0; i < kItems; ++i) {
        // Buy cannot stand in for these calls: for an owned item it returns before touching the
        // objects.
        if (*kShopItems[i].flag) {
            show(items[i].sale, false);
            show(items[i].saleb, false);
            show(items[i].owned, true);
        } else if (i != kMilitary) {
            Back(i);
        }
    }
}

PUSTOSH_REGISTER {
    for (const ShopFlag& f : kShopFlags) reflect::staticField(std::string("ShopBuy.") + f.name, f.flag);
    auto b = reflect::type<ShopBuy>("ShopBuy", "state");
    using Slot = Ref<GameObject> ShopBuy::ItemObjects::*;
    const std::pair<const char*, Slot> slots[3] = {{"", &ShopBuy::ItemObjects::sale},
                                                   {"b", &ShopBuy::ItemObjects::saleb},
                                                   {"bn", &ShopBuy::ItemObjects::owned}};
    for (int i = 0; i < ShopBuy::kItems; ++i)
        for (const auto& entry : slots) {
            // Plain copies: lambdas cannot capture structured bindings on every compiler.
            const auto suffix = entry.first;
            const auto slot = entry.second;
            // A member pointer cannot name one element of `items`, so each object gets a getter
            // and setter pair. They capture the index and slot by value because they are called
            // after the loop has ended.
            b.property<Ref<GameObject>>(
                std::string(kShopItems[i].object) + suffix,
                [=](const ShopBuy& s) { return s.items[i].*slot; },
                [=](ShopBuy& s, const Ref<GameObject>& v) { s.items[i].*slot = v; });
        }
    b.field("money", &ShopBuy::money).op("LoadData", &ShopBuy::LoadData);
    for (int i = 0; i < ShopBuy::kItems; ++i) {
        // Each operation keeps its own copy of `i`, so "Bandit" stays bound to Buy(1).
        b.op(kShopItems[i].buy, std::function<void(ShopBuy&)>([i](ShopBuy& s) { s.Buy(i); }));
        b.op(kShopItems[i].back, std::function<void(ShopBuy&)>([i](ShopBuy& s) { s.Back(i); }));
    }
}

}  // namespace pustosh
