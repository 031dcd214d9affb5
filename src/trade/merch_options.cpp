/*
 * Sells suits, guns and items for the player's carried money from a single price table. Each row
 * becomes a registered operation that calls buy() with the row's number; buy() takes the goods'
 * index resolved earlier, checks money and ownership, hands the goods over and subtracts the
 * price. Suits and guns go to components on the player object, whereas items are spawned at the
 * buy point. A refusal shows one of two notices, which Have() and Enough() hide again.
 */
#include "trade/merch_options.hpp"

#include <string_view>

#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"
#include "world/show.hpp"

namespace pustosh {

using P = MerchPurchase;

// A name's position here is its index in MerchOptions::items, and the name is also the registered
// field. Item rows of the purchase table refer to it by text, so a rename has to be made in both
// places; otherwise itemField() yields -1 and buy() returns without selling.
const char* const kMerchItemFields[kMerchItems] = {"aptblue", "aptred", "ntn", "fff", "pkma",  "ffs",
                                                   "sst",     "sstbb",  "nmN", "nmO", "bread", "water"};

// Each row holds the operation name, the kind, the goods code and the price. The row number is
// what buy() receives, and the resolved indices run parallel to it. The operation name need not
// resemble the code ("GLBuy" sells "Glock"), and two rows may share goods at different prices:
// "FFFBuy" and "FFFDBuy" both sell "fff", for 35 and 45.
const MerchPurchase kMerchPurchaseTable[kMerchPurchases] = {
    // Suits.
    {"FVBuy", P::Suit, "FV", 300},
    {"ZDBuy", P::Suit, "ZD", 300},
    {"ZFBuy", P::Suit, "ZF", 400},
    {"CSBBuy", P::Suit, "CSB", 400},
    {"BKBuy", P::Suit, "BK", 400},
    {"SDBuy", P::Suit, "SD", 450},
    {"CSSBuy", P::Suit, "CSS", 450},
    {"FSBuy", P::Suit, "FS", 500},
    {"CSFBuy", P::Suit, "CSF", 500},
    {"BMBuy", P::Suit, "BM", 600},
    {"FSTBuy", P::Suit, "FST", 600},
    {"CSGBuy", P::Suit, "CSG", 600},
    {"BDBuy", P::Suit, "BD", 700},
    {"FEBuy", P::Suit, "EF", 1100},
    {"EDBuy", P::Suit, "ED", 1200},
    // Guns.
    {"MPBuy", P::Gun, "MPF", 200},
    {"GLBuy", P::Gun, "Glock", 250},
    {"AKBuy", P::Gun, "AK", 300},
    {"ANBuy", P::Gun, "AN", 400},
    {"MFBuy", P::Gun, "MF", 500},
    {"AKSUSBuy", P::Gun, "AKSUC", 500},
    {"SVDBuy", P::Gun, "SVD", 600},
    {"VALBuy", P::Gun, "VAL", 600},
    {"VSSBuy", P::Gun, "VSS", 600},
    {"SVDCBuy", P::Gun, "SVDC", 750},
    {"GrozaBuy", P::Gun, "Groza", 750},
    {"MSRBuy", P::Gun, "RemingtonMSR", 850},
    {"PKMBuy", P::Gun, "PKM", 1200},
    // Items: the world forms of "Ammo9x18", "Bread", "Water", "Ammo9x19", "MedRed", "MedBlue",
    // "Ammo5.45x39", "Ammo5.56x45", "Ammo9x39", "Ammo7.62x54", "AmmoRMSR", "AmmoMG".
    {"NMOBuy", P::Item, "nmO", 9},
    {"BreadBuy", P::Item, "bread", 10},
    {"WaterBuy", P::Item, "water", 10},
    {"NMNBuy", P::Item, "nmN", 13},
    {"RedAptBuy", P::Item, "aptred", 18},
    {"BlueAptBuy", P::Item, "aptblue", 30},
    {"FFFBuy", P::Item, "fff", 35},
    {"FFSBuy", P::Item, "ffs", 40},
    {"FFFDBuy", P::Item, "fff", 45},
    {"NTNBuy", P::Item, "ntn", 50},
    {"NTNDBuy", P::Item, "ntn", 60},
    {"SSTBuy", P::Item, "sst", 70},
    {"SSTBBBuy", P::Item, "sstbb", 100},
    {"PKMABuy", P::Item, "pkma", 200},
};

namespace {

// Returns -1 for an unknown name, which buy() treats as goods it cannot sell.
int itemField(std::string_view name) {
    for (int i = 0; i < kMerchItems; ++i)
        if (name == kMerchItemFields[i]) return i;
    return -1;
}

// The selector index of each row's goods, resolved once.
struct Resolved {
    std::array<int, kMerchPurchases> index{};
    Resolved() {
        // The kind chooses which lookup reads the code, so the same text could stand for different
        // goods in different kinds. "BreadBuy" is an item, so "bread" goes to itemField() and
        // resolves to 10.
        for (int i = 0; i < kMerchPurchases; ++i) {
            const MerchPurchase& p = kMerchPurchaseTable[i];
            index[static_cast<size_t>(i)] = p.kind == P::Suit  ? suitByCode(p.goods)
                                            : p.kind == P::Gun ? gunByFirearm(p.goods)
                                                               : itemField(p.goods);
        }
    }
};
const Resolved& resolved() {
    // A function-local static is built at the first call, which keeps the suit and gun lookups out
    // of program start-up, when other static data might not be ready.
    static const Resolved r;
    return r;
}

}  // namespace

// Keeps the player object once found and searches again while the reference is empty. Besides
// returning the component it fills `player`, which buy() reads afterwards.
Player* MerchOptions::cash() {
    if (!player) player = Ref<GameObject>(scene().findWithTag("Player"));
    GameObject* p = player.get();
    return p ? p->getComponent<Player>() : nullptr;
}

void MerchOptions::notEnough() {
    world::show(notenough, true);
    NotEnough();
}

void MerchOptions::buy(int purchase) {
    if (purchase < 0 || purchase >= kMerchPurchases) return;
    const MerchPurchase& row = kMerchPurchaseTable[purchase];
    const int index = resolved().index[static_cast<size_t>(purchase)];
    // This call has to precede player.get() below. A non-null result also proves that the player
    // object exists, which is why p is used later without a check.
    Player* pc = cash();
    if (!pc || index < 0) return;
    GameObject* p = player.get();
    // Items have no ownership test, so the same one can be bought repeatedly while the money
    // lasts.
    if (row.kind == P::Item) {
        if (pc->money < row.price) {
            notEnough();
            return;
        }
        const TemplateRef& t = items[static_cast<size_t>(index)];
        if (GameObject* at = buypoint.get(); t && at)
            scene().instantiate(*t, at->transform().position(), transform().rotation());
        pc->money -= row.price;
        return;
    }
    bool owned = false;
    // Each pointer is fetched only for its own kind, so at most one is non-null. If the player
    // lacks the needed component, the purchase ends before any money is taken.
    ArmorChanger* suits = row.kind == P::Suit ? p->getComponent<ArmorChanger>() : nullptr;
    WeaponChange* guns = row.kind == P::Gun ? p->getComponent<WeaponChange>() : nullptr;
    if (suits)
        owned = suits->worn(index);
    else if (guns)
        owned = guns->flags[static_cast<size_t>(index)];
    else
        return;
    // At a price of 300, a player with exactly 300 who does not own the goods receives them and
    // keeps 0. With 300 and the goods already owned, the already-have notice appears; with 299 it
    // is the not-enough notice, owned or not.
    if (pc->money >= row.price && !owned) {
        if (suits)
            suits->wear(index);
        else
            guns->select(index);
        pc->money -= row.price;
    } else if (pc->money >= row.price) {
        world::show(alreadyhave, true);
        AlreadyHave();
    } else {
        notEnough();
    }
}

void MerchOptions::Have() {
    world::show(alreadyhave, false);
}

void MerchOptions::Enough() {
    world::show(notenough, false);
}

// Operations are generated from the table, so a new row needs no method of its own, only
// kMerchPurchases raised to match. Each lambda keeps its own copy of the row number.
PUSTOSH_REGISTER {
    auto t = reflect::type<MerchOptions>("MerchOptions", "trade");
    t.field("player", &MerchOptions::player)
        .field("notenough", &MerchOptions::notenough)
        .field("alreadyhave", &MerchOptions::alreadyhave)
        .field("buypoint", &MerchOptions::buypoint);
    for (size_t i = 0; i < kMerchItems; ++i)
        t.property<TemplateRef>(
            kMerchItemFields[i], [i](const MerchOptions& m) { return m.items[i]; },
            [i](MerchOptions& m, const TemplateRef& v) { m.items[i] = v; });
    t.op("AlreadyHave", &MerchOptions::AlreadyHave)
        .op("NotEnough", &MerchOptions::NotEnough)
        .op("Have", &MerchOptions::Have)
        .op("Enough", &MerchOptions::Enough);
    for (int i = 0; i < kMerchPurchases; ++i)
        t.op(kMerchPurchaseTable[i].op,
             std::function<void(MerchOptions&)>([i](MerchOptions& m) { m.buy(i); }));
}

}  // namespace pustosh
