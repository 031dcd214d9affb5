/*
 * Copies the program-wide player, shop, kill and artifact values to the profile writer when the
 * panel is enabled or an operation asks for it. Each write method gathers its values, reports them
 * to the watcher through told, then passes the same values in the same order to Account. The
 * report comes before the check of the account reference, so the watcher hears of a write even
 * when no Account is set. No values are kept here; each call reads the current ones.
 */
#include "state/menu.hpp"

#include <array>
#include <string>

#include "account/cloud_connection.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"
#include "state/shop_buy.hpp"

namespace pustosh {

namespace {

// Artifact counts and the Mercenary unlock are kept by the artifact quests; read them by their
// program-wide names so the panel saves whatever the quests hold (0 / false until they exist).
int staticInt(const std::string& name) {
    const auto* f = reflect::Registry::instance().findStatic(name);
    if (!f) return 0;
    const nlohmann::json v = f->get();
    // The type check matters because get throws on a value it cannot convert, such as a string;
    // anything that is not a number counts as 0.
    return v.is_number() ? v.get<int>() : 0;
}
bool staticBool(const std::string& name) {
    const auto* f = reflect::Registry::instance().findStatic(name);
    if (!f) return false;
    const nlohmann::json v = f->get();
    return v.is_boolean() ? v.get<bool>() : false;
}

}  // namespace

// The display name of the account signed in to the authentication service ("" for nobody).
std::string Menu::name() const {
    return CloudConnection::User ? CloudConnection::User->displayName : std::string();
}

// Builds the record only when a watcher is set. The arguments are moved into it, so callers must
// not use them afterwards.
void Menu::told(std::string_view entry, nlohmann::json args) const {
    if (watcher) watcher(ProfileWrite{std::string(entry), std::move(args)});
}

// The name is refreshed on every enable, but the start-of-play flag holds back the three saves. It
// guards only this path: the operations write whenever they are called directly.
void Menu::onEnable() {
    LoadProfile();
    if (!PlayerDispatch::canexchangeinfowithcloud) return;  // nothing is written before play
    UpdateData();
    UpdateKills();
    UpdateArts();
}

void Menu::LoadProfile() {
    if (Text* t = _nick.get()) t->text = name();
}

// The argument list appears twice, for the watcher and for Account, and both must keep the same
// order. Nick, id and merc are read once so that both get identical values. The id is sixth here,
// after the currencies.
void Menu::UpdateData() {
    const std::string nick = name(), id = signedInUserId();
    const bool merc = staticBool("ArtDipatch.merc");
    told("UpdateDataAccount",
         {nick, PlayerDispatch::exp, PlayerDispatch::money, PlayerDispatch::bolt, PlayerDispatch::coins, id,
          ShopBuy::aksufirebool, ShopBuy::aksuanimebool, ShopBuy::aksulisichkibool, ShopBuy::mkawhitebool,
          ShopBuy::mkarozbool, ShopBuy::mkaorangebool, ShopBuy::csbool, ShopBuy::banditbool,
          ShopBuy::freedombool, ShopBuy::dutybool, ShopBuy::militarybool, merc});
    if (Account* a = _account.get())
        a->UpdateDataAccount(nick, PlayerDispatch::exp, PlayerDispatch::money, PlayerDispatch::bolt,
                             PlayerDispatch::coins, id, ShopBuy::aksufirebool, ShopBuy::aksuanimebool,
                             ShopBuy::aksulisichkibool, ShopBuy::mkawhitebool, ShopBuy::mkarozbool,
                             ShopBuy::mkaorangebool, ShopBuy::csbool, ShopBuy::banditbool,
                             ShopBuy::freedombool, ShopBuy::dutybool, ShopBuy::militarybool, merc);
}

void Menu::UpdateKills() {
    const std::string id = signedInUserId();
    told("UpdateDataKills",
         {KillDispatch::enemies, KillDispatch::zombies, KillDispatch::boars, KillDispatch::bloodsuckers, id});
    if (Account* a = _account.get())
        a->UpdateDataKills(KillDispatch::enemies, KillDispatch::zombies, KillDispatch::boars,
                           KillDispatch::bloodsuckers, id);
}

void Menu::UpdateArts() {
    const std::string id = signedInUserId();
    std::array<int, 9> art{};
    // The names count from 1 while the array counts from 0, so art[0] holds ArtDipatch.art1 and
    // art[8] holds ArtDipatch.art9.
    for (size_t i = 0; i < art.size(); ++i) art[i] = staticInt("ArtDipatch.art" + std::to_string(i + 1));
    nlohmann::json args = nlohmann::json::array();
    for (int n : art) args.push_back(n);
    args.push_back(id);
    told("UpdateDataArts", std::move(args));
    if (Account* a = _account.get())
        a->UpdateDataArts(art[0], art[1], art[2], art[3], art[4], art[5], art[6], art[7], art[8], id);
}

// Unlike in UpdateData, the id comes before the currencies here: six skin flags, the id, then
// money, bolt and coins.
void Menu::UpdateDataNew() {
    const std::string id = signedInUserId();
    told("UpdateNewWeapons", {ShopBuy::mpfsnakebool, ShopBuy::angoblinbool, ShopBuy::lkagreenbool,
                              ShopBuy::vallisbool, ShopBuy::vssgreenbool, ShopBuy::svdblackbool, id,
                              PlayerDispatch::money, PlayerDispatch::bolt, PlayerDispatch::coins});
    if (Account* a = _account.get())
        a->UpdateNewWeapons(ShopBuy::mpfsnakebool, ShopBuy::angoblinbool, ShopBuy::lkagreenbool,
                            ShopBuy::vallisbool, ShopBuy::vssgreenbool, ShopBuy::svdblackbool, id,
                            PlayerDispatch::money, PlayerDispatch::bolt, PlayerDispatch::coins);
}

// The operation is given by name, so renaming UpdateData means changing this string too. Values
// are read when the delayed call runs, so changes made during that second are included.
void Menu::UpdateDataShop() {
    invoke("UpdateData", 1.0f);
}

void Menu::UpdateBolt() {
    const std::string id = signedInUserId();
    // The braces select the JSON list constructor, which gives the two-element array of bolt and
    // id and not an array of bolt copies of id.
    told("UpdateDataBolt", {PlayerDispatch::bolt, id});
    if (Account* a = _account.get()) a->UpdateDataBolt(PlayerDispatch::bolt, id);
}

PUSTOSH_REGISTER {
    reflect::type<Menu>("Menu", "state")
        .field("_nick", &Menu::_nick)
        .field("_account", &Menu::_account)
        .op("UpdateData", &Menu::UpdateData)
        .op("UpdateKills", &Menu::UpdateKills)
        .op("UpdateArts", &Menu::UpdateArts)
        .op("UpdateDataNew", &Menu::UpdateDataNew)
        .op("UpdateDataShop", &Menu::UpdateDataShop)
        .op("UpdateBolt", &Menu::UpdateBolt)
        .op("LoadProfile", &Menu::LoadProfile);
}

}  // namespace pustosh
