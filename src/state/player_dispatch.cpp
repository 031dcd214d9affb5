/*
 * Fills the program-wide player record from menu selections and resets part of it at sign-out.
 * Three tables pair an operation name with a field and the value to store, and registration turns
 * each row into an operation. The fields are static, so it does not matter which component
 * instance receives the call. The record's fields are also registered by name, which lets other
 * code find them without including the header.
 */
#include "state/player_dispatch.hpp"

#include <functional>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "state/shop_buy.hpp"
#include "weapons/guns.hpp"

namespace pustosh {

const DispatchSelection kFactionSelections[7] = {
    {"Neutral", &PlayerDispatch::faction, 0}, {"CS", &PlayerDispatch::faction, 1},
    {"Bandit", &PlayerDispatch::faction, 2},  {"Freedom", &PlayerDispatch::faction, 3},
    {"Duty", &PlayerDispatch::faction, 4},    {"Military", &PlayerDispatch::faction, 5},
    {"Merc", &PlayerDispatch::faction, 6},
};

const DispatchSelection kGunSelections[17] = {
    {"PM", &PlayerDispatch::gun, 0},     {"Glock", &PlayerDispatch::gun, 1}, {"MPF", &PlayerDispatch::gun, 2},
    {"AKSU", &PlayerDispatch::gun, 3},   {"AK", &PlayerDispatch::gun, 4},    {"AN", &PlayerDispatch::gun, 5},
    {"MF", &PlayerDispatch::gun, 6},     {"Lka", &PlayerDispatch::gun, 7},   {"Groza", &PlayerDispatch::gun, 8},
    {"Val", &PlayerDispatch::gun, 9},    {"VSS", &PlayerDispatch::gun, 10},  {"PKM", &PlayerDispatch::gun, 11},
    {"TOZ", &PlayerDispatch::gun, 12},   {"SVD", &PlayerDispatch::gun, 13},  {"MSR", &PlayerDispatch::gun, 14},
    {"Gauss", &PlayerDispatch::gun, 15}, {"MFC", &PlayerDispatch::gun, 16},
};

// Skins are kept per weapon: picking another AKSU skin replaces the last one and leaves the MKA
// choice alone. Numbers start again at 1 for each weapon, and no row stores the starting value 0.
const DispatchSelection kSkinSelections[12] = {
    {"AKSUFire", &PlayerDispatch::aksuskins, 1}, {"AKSUAnime", &PlayerDispatch::aksuskins, 2},
    {"AKSULisichki", &PlayerDispatch::aksuskins, 3}, {"MKAWhite", &PlayerDispatch::mkaskins, 1},
    {"MKAPink", &PlayerDispatch::mkaskins, 2},   {"MKAOrange", &PlayerDispatch::mkaskins, 3},
    {"MPFSnake", &PlayerDispatch::mpfskins, 1},  {"ANGoblin", &PlayerDispatch::anskins, 1},
    {"LkaGreen", &PlayerDispatch::lkaskins, 1},  {"SVDBlack", &PlayerDispatch::svdskins, 1},
    {"VSSGreen", &PlayerDispatch::vssskins, 1},  {"VALLis", &PlayerDispatch::valskins, 1},
};

namespace {
// Must match the value in the MFC row of kGunSelections, since the purchase check in the
// registration compares against it.
constexpr int kBoughtGunCode = 16;  // the M4Custom
}  // namespace

// Clears only the leading entries of kShopFlags, so the order of that table decides which
// ownership flags are reset at sign-out.
void PlayerDispatch::LogOut() {
    exp = 0;
    money = 0;
    bolt = 0;
    coins = 0;
    for (int i = 0; i < kShopFlagsClearedAtLogOut; ++i) *kShopFlags[i].flag = false;
}

namespace {

struct RecordField {
    const char* name;
    int* field;
};

// Each name gets the prefix "PlayerDispatch." at registration, so "money" is found as
// PlayerDispatch.money; renaming an entry breaks lookups by the old name.
const RecordField kRecordFields[] = {
    {"armor", &PlayerDispatch::armor},         {"faction", &PlayerDispatch::faction},
    {"gun", &PlayerDispatch::gun},             {"money", &PlayerDispatch::money},
    {"bolt", &PlayerDispatch::bolt},           {"coins", &PlayerDispatch::coins},
    {"aksuskins", &PlayerDispatch::aksuskins}, {"mkaskins", &PlayerDispatch::mkaskins},
    {"svdskins", &PlayerDispatch::svdskins},   {"vssskins", &PlayerDispatch::vssskins},
    {"valskins", &PlayerDispatch::valskins},   {"lkaskins", &PlayerDispatch::lkaskins},
    {"anskins", &PlayerDispatch::anskins},     {"mpfskins", &PlayerDispatch::mpfskins},
    {"exp", &PlayerDispatch::exp},
};

}  // namespace

PUSTOSH_REGISTER {
    for (const RecordField& f : kRecordFields) reflect::staticField(std::string("PlayerDispatch.") + f.name, f.field);
    reflect::staticField("PlayerDispatch.canexchangeinfowithcloud", &PlayerDispatch::canexchangeinfowithcloud);

    auto t = reflect::type<PlayerDispatch>("PlayerDispatch", "state");
    t.op("LogOut", &PlayerDispatch::LogOut);
    auto addAll = [&t](const auto& rows) {
        // Field and value are copied into each operation, so it does not depend on the loop
        // variable. The Guns::mfc check runs at each call, not at registration, so a gun bought
        // later in the run becomes selectable; a refused choice keeps the previous gun.
        for (const DispatchSelection& s : rows)
            t.op(s.op, std::function<void(PlayerDispatch&)>([field = s.field, value = s.value](PlayerDispatch&) {
                     // The M4Custom is a loadout only once it has been bought.
                     if (field == &PlayerDispatch::gun && value == kBoughtGunCode && !Guns::mfc) return;
                     *field = value;
                 }));
    };
    addAll(kFactionSelections);
    addAll(kGunSelections);
    addAll(kSkinSelections);
}

}  // namespace pustosh
