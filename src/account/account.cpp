/*
 * Moves player progress between memory and a per-user node of the cloud database. Saving goes
 * through entry points that fill mirror fields and call put, which starts an independent task per
 * key. Loading starts in onEnable, which waits a frame before LoadScore resets the fields if the
 * user has changed and starts a read task per group; each task copies leaves into registered
 * static fields. The loaded flags and account id are shared by all instances, and they tell
 * whether the quest flags in memory belong to the current account.
 */
#include "account/account.hpp"

#include <set>

#include <spdlog/spdlog.h>

#include "account/cloud_connection.hpp"
#include "account/profile_tree.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

using json = nlohmann::json;

namespace {

// Set once a read of the kill flags has ended for the current account, even if the node was
// missing or the walk stopped early, but not by a failed request. A change of account clears it.
bool killLoaded = false;
bool artLoaded = false;
// Assigned when LoadScore starts the reads, not when they finish, so a non-empty id alone does not
// mean the values have arrived.
std::string loadedAccountId;

// The per-quest flag entry points: mirror and key, in the order of their operations.
struct FlagWriter {
    bool Account::*mirror;
    const char* key;
};
// Rows are addressed by position from the macro uses below. Inserting one in the middle would
// silently send later operations to the wrong field and key.
const FlagWriter kKillFlagWriters[9] = {
    {&Account::_boars1, "Kills/Bools/Boars1"},     {&Account::_boars2, "Kills/Bools/Boars2"},
    {&Account::_boars3, "Kills/Bools/Boars3"},     {&Account::_zombies1, "Kills/Bools/Zombies1"},
    {&Account::_zombies2, "Kills/Bools/Zombies2"}, {&Account::_zombies3, "Kills/Bools/Zombies3"},
    {&Account::_enemies1, "Kills/Bools/Enemies1"}, {&Account::_enemies2, "Kills/Bools/Enemies2"},
    {&Account::_enemies3, "Kills/Bools/Enemies3"},
};
const FlagWriter kArtFlagWriters[9] = {
    {&Account::_art1, "Kills/Bools/Artifacts/Art1"}, {&Account::_art2, "Kills/Bools/Artifacts/Art2"},
    {&Account::_art3, "Kills/Bools/Artifacts/Art3"}, {&Account::_art4, "Kills/Bools/Artifacts/Art4"},
    {&Account::_art5, "Kills/Bools/Artifacts/Art5"}, {&Account::_art6, "Kills/Bools/Artifacts/Art6"},
    {&Account::_art7, "Kills/Bools/Artifacts/Art7"}, {&Account::_art8, "Kills/Bools/Artifacts/Art8"},
    {&Account::_art9, "Kills/Bools/Artifacts/Art9"},
};
// Element i pairs with the key that ends in i + 1, so _art1n at index 0 goes with Art1.
int Account::*const kArtCounts[9] = {&Account::_art1n, &Account::_art2n, &Account::_art3n,
                                     &Account::_art4n, &Account::_art5n, &Account::_art6n,
                                     &Account::_art7n, &Account::_art8n, &Account::_art9n};

// Both parameters are taken by value because the coroutine outlives the call that started it and
// must own what it uses after suspending.
Task writeLeaf(DatabaseRef ref, json value) {
    WriteRequest w = ref.set(value);
    co_await w;  // the outcome is not examined and nothing is retried
}

// A read target by its program-wide name; a class not in this build is skipped (once noted).
const reflect::StaticField* target(const char* name) {
    const reflect::StaticField* f = reflect::Registry::instance().findStatic(name);
    if (!f) {
        // Kept for the life of the process: insert reports true only for a new name, so each
        // missing field is logged once however often profiles are loaded.
        static std::set<std::string> noted;
        if (noted.insert(name).second)
            spdlog::warn("profile load: no field {} in this build; its key is skipped", name);
    }
    return f;
}

}  // namespace

// Every save ends here. Each call is a separate request, so when an entry point writes several
// keys, some may be stored while others fail.
void Account::put(const std::string& id, const char* key, json value) {
    // A save can come before any LoadScore, so the connection is bound on first use here as well.
    if (!CloudConnection::reference.valid()) CloudConnection::bind(engine());
    // The key is turned into a database reference before put returns, so callers may pass a
    // pointer into a temporary string.
    startTask(*this, writeLeaf(CloudConnection::reference.childKey(id).child(key), std::move(value)));
}

// Starts 17 writes. The neighbouring parameters share types, so two swapped arguments still
// compile and end up under each other's keys. Merc is stored under Factions/, while the other four
// factions sit directly under the player.
void Account::UpdateDataAccount(const std::string& name, int exp, int money, int bolt, int coins,
                                const std::string& id, bool aksufire, bool aksuanime, bool aksulisichki,
                                bool mkawhite, bool mkapink, bool mkaorange, bool cs, bool bandit,
                                bool freedom, bool duty, bool military, bool merc) {
    _name = name, _exp = exp, _money = money, _bolt = bolt, _coins = coins, _id = id;
    _aksufire = aksufire, _aksuanime = aksuanime, _aksulisichki = aksulisichki;
    _mkawhite = mkawhite, _mkapink = mkapink, _mkaorange = mkaorange;
    _cs = cs, _bandit = bandit, _freedom = freedom, _duty = duty, _military = military, _merc = merc;
    put(id, "name", name);
    put(id, "exp", exp);
    put(id, "money", money);
    put(id, "bolt", bolt);
    put(id, "coins", coins);
    put(id, "aksufire", aksufire);
    put(id, "aksuanime", aksuanime);
    put(id, "aksulisichki", aksulisichki);
    put(id, "mkawhite", mkawhite);
    put(id, "mkapink", mkapink);
    put(id, "mkaorange", mkaorange);
    put(id, "cs", cs);
    put(id, "bandit", bandit);
    put(id, "freedom", freedom);
    put(id, "duty", duty);
    put(id, "military", military);
    put(id, "Factions/Merc", merc);
}

// Touches only this key; the rest of the profile stays as it is. The money, bolt and coins
// variants below work alike.
void Account::UpdateDataExp(int exp, const std::string& id) {
    _exp = exp, _id = id;
    put(id, "exp", exp);
}
void Account::UpdateDataMoney(int money, const std::string& id) {
    _money = money, _id = id;
    put(id, "money", money);
}
void Account::UpdateDataBolt(int bolt, const std::string& id) {
    _bolt = bolt;
    put(id, "bolt", bolt);
}
void Account::UpdateDataCoins(int coins, const std::string& id) {
    _coins = coins, _id = id;
    put(id, "coins", coins);
}

// Money, bolt and coins are stored as given; nothing is subtracted here, so the caller must pass
// the final balances along with the weapon flags.
void Account::UpdateNewWeapons(bool mpfsnake, bool angoblin, bool lkagreen, bool vallis, bool vssgreen,
                               bool svdblack, const std::string& id, int money, int bolt, int coins) {
    _mpfsnake = mpfsnake, _angoblin = angoblin, _lkagreen = lkagreen, _vallis = vallis;
    _vssgreen = vssgreen, _svdblack = svdblack, _id = id, _money = money, _bolt = bolt, _coins = coins;
    put(id, "money", money);
    put(id, "bolt", bolt);
    put(id, "coins", coins);
    put(id, "mpfsnake", mpfsnake);
    put(id, "angoblin", angoblin);
    put(id, "lkagreen", lkagreen);
    put(id, "vallis", vallis);
    put(id, "vssgreen", vssgreen);
    put(id, "svdblack", svdblack);
}

void Account::UpdateMFC(bool mfc, const std::string& id) {
    _mfc = mfc;
    put(id, "DonateGuns/MFC/MFC", mfc);
}
void Account::UpdateDataCreateMFC(bool ismfccreated, const std::string& id) {
    _ismfccreated = ismfccreated;
    put(id, "DonateGuns/MFC/IsDataAlreadyCreated", ismfccreated);
}
void Account::UpdateDataCreateBools(bool iscreated, const std::string& id) {
    _iscreated = iscreated;
    put(id, "Kills/Bools/IsDataAlreadyCreated", iscreated);
}

// The index and the dot bind tighter than ->*, so this reads as this->*(table[i].mirror), and the
// row picks both the field and the key.
#define PUSTOSH_FLAG_WRITER(op, table, i)                 \
    void Account::op(bool value, const std::string& id) { \
        this->*table[i].mirror = value;                   \
        put(id, table[i].key, value);                     \
    }
// Index 0 selects _boars1 and Kills/Bools/Boars1; in the same way UpdateDataZombieOne, index 3,
// selects _zombies1. Names and indexes must follow the table order.
PUSTOSH_FLAG_WRITER(UpdateDataBoarOne, kKillFlagWriters, 0)
PUSTOSH_FLAG_WRITER(UpdateDataBoarTwo, kKillFlagWriters, 1)
PUSTOSH_FLAG_WRITER(UpdateDataBoarThree, kKillFlagWriters, 2)
PUSTOSH_FLAG_WRITER(UpdateDataZombieOne, kKillFlagWriters, 3)
PUSTOSH_FLAG_WRITER(UpdateDataZombieTwo, kKillFlagWriters, 4)
PUSTOSH_FLAG_WRITER(UpdateDataZombieThree, kKillFlagWriters, 5)
PUSTOSH_FLAG_WRITER(UpdateDataEnemiesOne, kKillFlagWriters, 6)
PUSTOSH_FLAG_WRITER(UpdateDataEnemiesTwo, kKillFlagWriters, 7)
PUSTOSH_FLAG_WRITER(UpdateDataEnemiesThree, kKillFlagWriters, 8)
PUSTOSH_FLAG_WRITER(UpdateDataArtOne, kArtFlagWriters, 0)
PUSTOSH_FLAG_WRITER(UpdateDataArtTwo, kArtFlagWriters, 1)
PUSTOSH_FLAG_WRITER(UpdateDataArtThree, kArtFlagWriters, 2)
PUSTOSH_FLAG_WRITER(UpdateDataArtFour, kArtFlagWriters, 3)
PUSTOSH_FLAG_WRITER(UpdateDataArtFive, kArtFlagWriters, 4)
PUSTOSH_FLAG_WRITER(UpdateDataArtSix, kArtFlagWriters, 5)
PUSTOSH_FLAG_WRITER(UpdateDataArtSeven, kArtFlagWriters, 6)
PUSTOSH_FLAG_WRITER(UpdateDataArtEight, kArtFlagWriters, 7)
PUSTOSH_FLAG_WRITER(UpdateDataArtNine, kArtFlagWriters, 8)
#undef PUSTOSH_FLAG_WRITER

void Account::UpdateDataCreateBoosterExp(bool isexpcreated, const std::string& id) {
    _isexpcreated = isexpcreated;
    put(id, "Boosters/Exp/IsDataAlreadyCreated", isexpcreated);
}
void Account::UpdateDataExpX(bool expx, const std::string& id) {
    _expx = expx;
    put(id, "Boosters/Exp/ExpBooster", expx);
}
void Account::UpdateDataCreateArtBools(bool isartcreated, const std::string& id) {
    _isartcreated = isartcreated;
    put(id, "Kills/Bools/Artifacts/IsDataAlreadyCreated", isartcreated);
}

// These are the counts under Kills/Artifacts. The quest flags use the same leaf names, Art1 to
// Art9, but live under Kills/Bools/Artifacts.
void Account::UpdateDataArts(int art1, int art2, int art3, int art4, int art5, int art6, int art7, int art8,
                             int art9, const std::string& id) {
    const int values[9] = {art1, art2, art3, art4, art5, art6, art7, art8, art9};
    for (int i = 0; i < 9; ++i) {
        this->*kArtCounts[i] = values[i];
        put(id, ("Kills/Artifacts/Art" + std::to_string(i + 1)).c_str(), values[i]);
    }
}

// The parameters run enemies, zombies, boars, bloodsuckers, which is not the order of the writes
// below. All four are ints, so a mix-up would not be caught by the compiler.
void Account::UpdateDataKills(int enemies, int zombies, int boars, int bloodsuckers, const std::string& id) {
    _enemies = enemies, _zombies = zombies, _boars = boars, _bloodsuckers = bloodsuckers;
    put(id, "Kills/Bloodsuckers", bloodsuckers);
    put(id, "Kills/Enemies", enemies);
    put(id, "Kills/Zombies", zombies);
    put(id, "Kills/Boars", boars);
}

// Unlike UpdateDataAccount, it leaves the mirror fields alone and starts only these five writes.
void Account::CreateProfileDB(const std::string& name, int exp, int money, int bolt, int coins,
                              const std::string& id) {
    put(id, "name", name);
    put(id, "exp", exp);
    put(id, "money", money);
    put(id, "bolt", bolt);
    put(id, "coins", coins);
}

// --- loading ------------------------------------------------------------------------------

Task Account::read(const ReadGroup& group, int index, std::string id) {
    // The group is held by reference across the wait, so it must outlive the task; the id is the
    // task's own copy. Keys in the group are full paths, and the fetched base is cut from them
    // further down.
    const std::string base = group.fetchPath();
    // A group marked fromRoot is read from the top of the database and ignores the player id.
    DatabaseRef ref = group.fromRoot ? CloudConnection::reference : CloudConnection::reference.childKey(id);
    if (!base.empty()) ref = ref.child(base);
    Request<Snapshot> r = ref.get();
    co_await r;
    DiagnosticLog& log = engine().services().log();
    // Leaving here skips the marking at the end, so a failed request never makes start values
    // count as loaded.
    if (r.failed()) {
        log.info("Ошибка!");
        co_return;
    }
    const Snapshot& node = r.value();
    if (!node.exists()) {
        log.info("no");
    } else {
        // Key by key; an absent key or a value that does not convert ends the walk there.
        for (const ProfileKey& k : group.keys) {
            // With base Kills/Bools and key Kills/Bools/Boars1, the first 11 characters go, then
            // the slash, which leaves Boars1. A key equal to the base leaves nothing and means the
            // fetched node itself. The min keeps a key shorter than the base from being cut past
            // its end.
            std::string_view rel = k.key;
            rel.remove_prefix(std::min(rel.size(), base.size()));
            if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
            const Snapshot leaf = rel.empty() ? node : node.child(rel);
            json value;
            if (k.type == LeafType::Int) {
                auto v = leaf.asInt();
                // Keys earlier in the group have already been stored and stay so; later ones keep
                // the value they had. The order of keys in a group therefore matters.
                if (!v) break;
                value = *v;
            } else {
                auto v = leaf.asBool();
                if (!v) break;
                value = *v;
            }
            // An empty target name stands for this component's own actualversion. Such a key must
            // be of the boolean type, because get<bool> throws on a number.
            if (!*k.target)
                actualversion = value.get<bool>();
            else if (const reflect::StaticField* f = target(k.target))
                f->set(value);
        }
    }
    // The load of these flags has ended: what memory holds now is this account's.
    if (id == loadedAccountId) {
        if (index == kReadKillBools) killLoaded = true;
        if (index == kReadArtBools) artLoaded = true;
    }
}

void Account::LoadScore() {
    // With nobody signed in, the values in memory are left untouched.
    const std::string id = signedInUserId();
    if (id.empty()) return;
    if (!CloudConnection::reference.valid()) CloudConnection::bind(engine());
    // Worked out before loadedAccountId is overwritten, because the decision about kills and
    // artifacts at the end needs it again.
    const bool otherAccount = id != loadedAccountId;
    if (otherAccount) {
        // Another account's values must not stay in memory to be saved into this profile.
        for (const ReadGroup& g : readGroups())
            for (const ProfileKey& k : g.keys)
                if (*k.target)
                    if (const reflect::StaticField* f = target(k.target)) f->reset();
        // Cleared before the new reads start, so saves guarded by these flags hold off until the
        // new account's values are in.
        killLoaded = artLoaded = false;
        loadedAccountId = id;
    }
    // Relies on the group constants being consecutive, from kReadVersion up to and including
    // kReadFactions. The reads run independently and may finish in any order.
    for (int i = kReadVersion; i <= kReadFactions; ++i) startTask(*this, read(readGroups()[i], i, id));
    if (Text* t = uid.get()) t->text = id;
    // For the same account with the flag set, the kill and artifact counts in memory are kept.
    // After a change of account they have just been reset, so they are read whatever the flag
    // says.
    if (!PlayerDispatch::canexchangeinfowithcloud || otherAccount) {
        startTask(*this, read(readGroups()[kReadKills], kReadKills, id));
        startTask(*this, read(readGroups()[kReadArts], kReadArts, id));
    }
}

Task Account::reloadAfterSaves() {
    // A return to the menu saves the last play's values in this same frame: the reads go
    // behind those writes, so they read the saved values back rather than older ones.
    co_await nextFrame();
    // The user id is looked up only now, so a sign-in during the waited frame is still picked up.
    LoadScore();
}

void Account::onEnable() {
    startTask(*this, reloadAfterSaves());
}

void Account::update(float /*dt*/) {
    // The notice is in the wrong state exactly when its activity equals actualversion: shown while
    // the build is current, or hidden while it is not. Only then is it switched, so setActive is
    // not called every frame. An unset reference is skipped.
    if (GameObject* o = updategame.get(); o && o->activeSelf() == actualversion) o->setActive(!actualversion);
}

bool Account::killFlagsLoaded() {
    return killLoaded;
}
bool Account::artFlagsLoaded() {
    return artLoaded;
}
// Refers to the live string, which changes with the next switch of account; copy it to keep the
// old id.
const std::string& Account::loadedAccount() {
    return loadedAccountId;
}

// The empty string is what LoadScore takes as signed out.
std::string signedInUserId() {
    return CloudConnection::User ? CloudConnection::User->userId : std::string();
}

// The money property is bound through its getter and setter because money_ is private, while the
// public fields are bound directly.
PUSTOSH_REGISTER {
    auto t = reflect::type<Account>("Account", "account");
    t.field("uid", &Account::uid)
        .field("actualversion", &Account::actualversion)
        .field("updategame", &Account::updategame)
        .property<int>(
            "money", [](const Account& a) { return a.money(); },
            [](Account& a, const int& v) { a.setMoney(v); });
    t.field("_name", &Account::_name).field("_id", &Account::_id);
    t.field("_exp", &Account::_exp).field("_money", &Account::_money).field("_bolt", &Account::_bolt);
    t.field("_coins", &Account::_coins).field("_enemies", &Account::_enemies);
    t.field("_mfc", &Account::_mfc).field("_ismfccreated", &Account::_ismfccreated);
    t.op("LoadScore", &Account::LoadScore)
        .op("UpdateDataAccount", &Account::UpdateDataAccount)
        .op("UpdateDataExp", &Account::UpdateDataExp)
        .op("UpdateDataMoney", &Account::UpdateDataMoney)
        .op("UpdateDataBolt", &Account::UpdateDataBolt)
        .op("UpdateDataCoins", &Account::UpdateDataCoins)
        .op("UpdateNewWeapons", &Account::UpdateNewWeapons)
        .op("UpdateMFC", &Account::UpdateMFC)
        .op("UpdateDataCreateMFC", &Account::UpdateDataCreateMFC)
        .op("UpdateDataCreateBools", &Account::UpdateDataCreateBools)
        .op("UpdateDataCreateBoosterExp", &Account::UpdateDataCreateBoosterExp)
        .op("UpdateDataExpX", &Account::UpdateDataExpX)
        .op("UpdateDataCreateArtBools", &Account::UpdateDataCreateArtBools)
        .op("UpdateDataArts", &Account::UpdateDataArts)
        .op("UpdateDataKills", &Account::UpdateDataKills)
        .op("CreateProfileDB", &Account::CreateProfileDB);
    reflect::Registry::instance().addResetHook([] {
        // These variables live outside the registered fields, so they need their own reset.
        // Otherwise a new run with the same user would look like a reload, and LoadScore would
        // skip resetting the progress fields.
        killLoaded = artLoaded = false;
        loadedAccountId.clear();
    });
}

}  // namespace pustosh
