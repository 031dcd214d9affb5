// Account: what each entry point writes, what a load reads back (key by key, stopping at the
// first missing key), the version notice, and keeping accounts' values apart.
#include <map>

#include <gtest/gtest.h>

#include "account/account_support.hpp"
#include "platform/reflect/registry.hpp"
#include "progression/booster.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"
#include "state/shop_buy.hpp"
#include "weapons/guns.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// Calls the update methods one after another for the same player and compares the whole tree at
// the end, so a stray or misplaced key fails the test just as a wrong value does.
TEST_F(AccountTest, EntryPointsWriteTheirKeysUnderThePlayersNode) {
    signInAs("u1");
    account->UpdateDataAccount("Меченый", 12, 300, 4, 5, "u1", true, false, true, false, true, false, true,
                               false, true, false, true, true);
    account->UpdateNewWeapons(true, false, true, false, true, false, "u1", 301, 6, 7);
    account->UpdateDataKills(1, 2, 3, 4, "u1");
    account->UpdateDataArts(1, 2, 3, 4, 5, 6, 7, 8, 9, "u1");
    account->UpdateDataZombieTwo(true, "u1");
    account->UpdateDataArtNine(true, "u1");
    account->UpdateMFC(true, "u1");
    account->UpdateDataCreateMFC(false, "u1");
    account->UpdateDataExpX(true, "u1");
    account->UpdateDataCreateBoosterExp(false, "u1");
    account->UpdateDataCreateBools(false, "u1");
    account->UpdateDataCreateArtBools(false, "u1");
    account->UpdateDataExp(13, "u1");
    frames(2);
    // Later calls replace single keys and leave their neighbours alone: exp was written as 12 and
    // ends as 13 through UpdateDataExp, while money, bolt and coins go from 300, 4 and 5 to 301, 6
    // and 7 through UpdateNewWeapons.
    const json expected = json::parse(R"({
      "name": "Меченый", "exp": 13, "money": 301, "bolt": 6, "coins": 7,
      "aksufire": true, "aksuanime": false, "aksulisichki": true, "mkawhite": false, "mkapink": true,
      "mkaorange": false, "cs": true, "bandit": false, "freedom": true, "duty": false, "military": true,
      "mpfsnake": true, "angoblin": false, "lkagreen": true, "vallis": false, "vssgreen": true, "svdblack": false,
      "Factions": {"Merc": true},
      "Kills": {"Enemies": 1, "Zombies": 2, "Boars": 3, "Bloodsuckers": 4,
                "Artifacts": {"Art1": 1, "Art2": 2, "Art3": 3, "Art4": 4, "Art5": 5, "Art6": 6, "Art7": 7,
                              "Art8": 8, "Art9": 9},
                "Bools": {"Zombies2": true, "IsDataAlreadyCreated": false,
                          "Artifacts": {"Art9": true, "IsDataAlreadyCreated": false}}},
      "Boosters": {"Exp": {"ExpBooster": true, "IsDataAlreadyCreated": false}},
      "DonateGuns": {"MFC": {"MFC": true, "IsDataAlreadyCreated": false}}
    })");
    EXPECT_EQ(tree(), json({{"u1", expected}}));
    EXPECT_EQ(account->_name, "Меченый");
    EXPECT_TRUE(account->_zombies2);
    EXPECT_EQ(account->_art9n, 9);
    // Writes for nobody (no id) and ids that cannot be keys reach nothing.
    const size_t before = tree().dump().size();
    account->UpdateDataExp(99, "");
    account->UpdateDataExp(99, "../u1");
    account->UpdateDataExp(99, "u1/exp");
    frames(2);
    EXPECT_EQ(tree().dump().size(), before);
    // The size alone would not show 13 turning into 99, as both have two digits, so the value is
    // checked too.
    EXPECT_EQ(stored("u1/exp"), 13);
}

// The tree holds another player and a name list but no node for "fresh", so a load that strayed
// outside its own node would pick up 50 or 9.
TEST_F(AccountTest, AFreshAccountLeavesEverythingAtItsStartValue) {
    tree() = json::parse(R"({"someone": {"exp": 50, "coins": 9}, "UserNames": {"x": true}})");
    signInAs("fresh");
    // Takes a copy of each registered static by name before the load. Comparing against the
    // registry instead of a written list means a newly registered static is covered without
    // touching this test.
    std::map<std::string, json> start;
    for (const reflect::StaticField* f : reflect::Registry::instance().statics()) start[f->name] = f->get();
    account->LoadScore();
    frames(3);
    for (const reflect::StaticField* f : reflect::Registry::instance().statics())
        EXPECT_EQ(f->get(), start[f->name]) << f->name;
    EXPECT_EQ(PlayerDispatch::exp, 0);
    EXPECT_FALSE(ShopBuy::mkarozbool);
    EXPECT_TRUE(account->actualversion);
    // Loaded means that the read was answered, not that it found something: both flags are set
    // here although the player has no data. A failed read leaves them unset, as the failure test
    // below shows.
    EXPECT_TRUE(Account::killFlagsLoaded());
    EXPECT_TRUE(Account::artFlagsLoaded());
    // Only this player's node and the version key were fetched: no other player's data.
    for (const std::string& p : cloud->database.readPaths)
        EXPECT_TRUE(p.rfind("fresh", 0) == 0 || p == "Versions/0330") << p;
    EXPECT_EQ(cloud->database.readPaths.size(), 9u);
}

// Shows that the keys are read in a fixed order, exp, money, bolt, coins and then the skin flags,
// and that the first one that is absent or cannot be converted ends the read. The counters start
// at -1, which no profile contains, so -1 afterwards means never assigned, where 0 could be
// mistaken for a value read.
TEST_F(AccountTest, AReadEndsAtItsFirstMissingOrUnconvertibleKeyKeepingEarlierAssignments) {
    struct Case {
        const char* what;
        const char* profile;
        int exp, money, bolt, coins;
        bool aksufire;
    };
    // In "bolt missing" exp and money become 5 and 6, then the read ends: coins stays at -1 and
    // aksufire at false although the profile has both. Text is accepted where it converts ("5",
    // "True"), but the number 1 is not accepted as a flag.
    const Case cases[] = {
        {"everything", R"({"exp":5,"money":6,"bolt":7,"coins":8,"aksufire":true})", 5, 6, 7, 8, true},
        {"bolt missing", R"({"exp":5,"money":6,"coins":8,"aksufire":true})", 5, 6, -1, -1, false},
        {"money not a number", R"({"exp":5,"money":"much","bolt":7})", 5, -1, -1, -1, false},
        {"numbers as text convert", R"({"exp":"5","money":"6","bolt":7,"coins":8,"aksufire":"True"})", 5, 6,
         7, 8, true},
        {"a flag that is a number ends it", R"({"exp":1,"money":2,"bolt":3,"coins":4,"aksufire":1})", 1, 2, 3,
         4, false},
        {"exp missing", R"({"money":6,"bolt":7})", -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the statics back to their start, so a flag set to true by one case cannot pass for
        // a result of the next.
        freshCloud();
        tree() = json{{"p", json::parse(c.profile)}};
        PlayerDispatch::exp = PlayerDispatch::money = PlayerDispatch::bolt = PlayerDispatch::coins = -1;
        signInAs("p");
        // Same account as the values in memory: nothing is reset before the read.
        account->LoadScore();
        if (Account::loadedAccount() != "p") FAIL();
        // The load above was the first for "p" and may have reset the counters, so the -1 marks
        // are set again. The next load finds "p" already in memory and leaves them for the read to
        // overwrite.
        PlayerDispatch::exp = PlayerDispatch::money = PlayerDispatch::bolt = PlayerDispatch::coins = -1;
        account->LoadScore();
        frames(3);
        EXPECT_EQ(PlayerDispatch::exp, c.exp);
        EXPECT_EQ(PlayerDispatch::money, c.money);
        EXPECT_EQ(PlayerDispatch::bolt, c.bolt);
        EXPECT_EQ(PlayerDispatch::coins, c.coins);
        EXPECT_EQ(ShopBuy::aksufirebool, c.aksufire);
    }
}

// Only mkapink and svdblack are true among the skins, so a value landing in a neighbouring field
// would show. The stored key and the field can differ in name: mkapink is read into mkarozbool.
// The DonateGuns group also loads without its IsDataAlreadyCreated key.
TEST_F(AccountTest, TheGroupsReadIntoTheirFieldsIncludingThePinkSkinAndTheM4Custom) {
    tree() = json::parse(R"({"p": {
      "exp": 1, "money": 2, "bolt": 3, "coins": 4, "aksufire": false, "aksuanime": false, "aksulisichki": false,
      "mkawhite": false, "mkapink": true, "mkaorange": false, "mpfsnake": false, "angoblin": false,
      "lkagreen": false, "vallis": false, "vssgreen": false, "svdblack": true,
      "cs": true, "bandit": false, "freedom": true, "duty": false, "military": true,
      "Kills": {"Enemies": 7, "Zombies": 8, "Boars": 9, "Bloodsuckers": 10},
      "Boosters": {"Exp": {"IsDataAlreadyCreated": false, "ExpBooster": true}},
      "DonateGuns": {"MFC": {"MFC": true}}}})");
    signInAs("p");
    account->LoadScore();
    frames(3);
    EXPECT_TRUE(ShopBuy::mkarozbool);
    EXPECT_FALSE(ShopBuy::mkawhitebool);
    EXPECT_TRUE(ShopBuy::svdblackbool);
    EXPECT_TRUE(ShopBuy::csbool && ShopBuy::freedombool && ShopBuy::militarybool);
    EXPECT_FALSE(ShopBuy::banditbool || ShopBuy::dutybool);
    EXPECT_EQ(KillDispatch::enemies, 7);
    EXPECT_EQ(KillDispatch::bloodsuckers, 10);
    EXPECT_TRUE(Booster::expbooster);
    EXPECT_TRUE(Guns::mfc);
    EXPECT_EQ(PlayerDispatch::coins, 4);
}

// Only an explicit false under "0330" brings up the notice. A missing key counts as current, and a
// false under another version, "0331", has no effect.
TEST_F(AccountTest, TheUpdateNoticeFollowsTheVersionKey) {
    GameObject& notice = scene().spawn("UpdateNotice");
    account->updategame = Ref<GameObject>(&notice);
    struct Case {
        const char* what;
        json versions;
        bool shown;
    };
    const Case cases[] = {
        {"false: out of date", json{{"0330", false}}, true},
        {"true: current", json{{"0330", true}}, false},
        {"absent: current", json{{"0331", false}}, false},
        {"no versions at all", json(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same account object serves all cases, and the first leaves actualversion false, so
        // it has to be set back before the next one.
        account->actualversion = true;
        tree() = json::object();
        if (!c.versions.is_null()) tree()["Versions"] = c.versions;
        signInAs("p");
        // The notice follows actualversion as frames run. This frame lets it go dark again after a
        // case that showed it, so that the check after the load sees only what the load did.
        frames(1);
        EXPECT_FALSE(notice.activeSelf()) << "shown before the read";
        account->LoadScore();
        frames(3);
        EXPECT_EQ(notice.activeSelf(), c.shown);
        EXPECT_EQ(account->actualversion, !c.shown);
    }
}

// Two of the nine reads are dropped only when both conditions hold: play has started and the
// account being loaded is the one already in memory. The table breaks each condition in turn, and
// each time the count is back at nine.
TEST_F(AccountTest, SevenReadsOncePlayHasStartedNineBeforeOrForAnotherAccount) {
    struct Case {
        const char* what;
        bool played;
        const char* before;  // the account loaded earlier in the run ("" none)
        size_t reads;
    };
    const Case cases[] = {
        {"first load of the run", false, "", 9},
        {"back in the menu after play", true, "p", 7},
        {"in the menu, play not started", false, "p", 9},
        {"another account after play", true, "q", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshCloud();
        if (*c.before) {
            signInAs(c.before);
            account->LoadScore();
            frames(3);
        }
        // Drops the paths of the preparatory load, which would otherwise be added to the count.
        cloud->database.readPaths.clear();
        PlayerDispatch::canexchangeinfowithcloud = c.played;
        signInAs("p");
        account->LoadScore();
        // No frame has run since LoadScore, so this counts the reads it issues during the call
        // itself, whether or not they have been answered.
        EXPECT_EQ(cloud->database.readPaths.size(), c.reads);
    }
}

// Guards the order of writes and reads within one frame. The cloud holds exp 5, coins 1 and 2
// enemies, while memory holds 40, 3 and 9; a reload answered from the state before the save would
// bring the old numbers back and lose the progress.
TEST_F(AccountTest, ASaveFollowedAtOnceByTheReloadKeepsTheSavedValues) {
    tree() = json::parse(R"({"p": {"exp": 5, "money": 10, "bolt": 0, "coins": 1,
                                  "Kills": {"Enemies": 2, "Zombies": 0, "Boars": 0, "Bloodsuckers": 0}}})");
    signInAs("p");
    account->LoadScore();
    frames(3);
    ASSERT_EQ(PlayerDispatch::exp, 5);
    // Play: experience, coins and kills grow; back in the menu the save and the reload start in
    // the same frame (the account's object is enabled again).
    PlayerDispatch::canexchangeinfowithcloud = true;
    PlayerDispatch::exp = 40;
    PlayerDispatch::coins = 3;
    KillDispatch::enemies = 9;
    // Switching the object off and on starts the reload before the two update calls below are
    // made. That is the harder order, since the reload is asked for first and must still see what
    // they write.
    accountObject->setActive(false);
    accountObject->setActive(true);  // the reload goes behind this frame's saves
    account->UpdateDataAccount("Имя", PlayerDispatch::exp, PlayerDispatch::money, PlayerDispatch::bolt,
                               PlayerDispatch::coins, "p", false, false, false, false, false, false, false,
                               false, false, false, false, false);
    account->UpdateDataKills(KillDispatch::enemies, 0, 0, 0, "p");
    frames(4);
    EXPECT_EQ(PlayerDispatch::exp, 40);
    EXPECT_EQ(PlayerDispatch::coins, 3);
    EXPECT_EQ(KillDispatch::enemies, 9);
    EXPECT_EQ(stored("p/exp"), 40);
    EXPECT_EQ(stored("p/Kills/Enemies"), 9);
}

// Account "b" has no Kills node, so its load assigns no counters. The zeros expected below can
// therefore come only from a reset on the change of account, not from stored data.
TEST_F(AccountTest, AnotherAccountSigningInAfterSignOutGetsItsOwnCounters) {
    tree() = json::parse(
        R"({"a": {"exp": 30, "coins": 5, "Kills": {"Enemies": 7, "Zombies": 1, "Boars": 2, "Bloodsuckers": 3}},
                            "b": {"exp": 2}})");
    signInAs("a");
    account->LoadScore();
    frames(3);
    ASSERT_EQ(KillDispatch::enemies, 7);
    PlayerDispatch::canexchangeinfowithcloud = true;  // played; stays set through sign-out
    // Makes the value in memory, 8, differ from the stored 7. The last check then also shows that
    // neither the sign-out nor the load of "b" wrote into the node of "a".
    KillDispatch::enemies = 8;
    // LogOut is a method of the PlayerDispatch component, so an object carrying one is made just
    // to call it.
    GameObject& d = scene().spawn("Dispatch");
    static_cast<PlayerDispatch*>(d.addComponent("PlayerDispatch"))->LogOut();
    signInAs("b");
    account->LoadScore();
    frames(3);
    // The profile of "b" has exp but no money, so exp is assigned before the read ends at the
    // missing key.
    EXPECT_EQ(PlayerDispatch::exp, 2);
    EXPECT_EQ(KillDispatch::enemies, 0) << "a's counters stayed in memory for b";
    EXPECT_EQ(KillDispatch::boars, 0);
    // The menu save now writes b's own counters.
    account->UpdateDataKills(KillDispatch::enemies, KillDispatch::zombies, KillDispatch::boars,
                             KillDispatch::bloodsuckers, "b");
    frames(2);
    // This save takes its numbers from memory, so counters left over from "a" would have been
    // stored here as those of "b".
    EXPECT_EQ(stored("b/Kills/Enemies"), 0);
    EXPECT_EQ(stored("a/Kills/Enemies"), 7);
}

// Tells a failed read from an empty one: a failure assigns nothing and leaves the loaded flags
// unset, while for a player without data they are set.
TEST_F(AccountTest, AFailedReadLogsAndChangesNothingAndTheQuestFlagsWaitForALoad) {
    tree() = json::parse(R"({"p": {"exp": 5}})");
    signInAs("p");
    // Nine is the number of reads in a load before play has started, so the whole first load fails
    // and none are left to fail in the second.
    cloud->database.failNext = 9;
    account->LoadScore();
    frames(3);
    EXPECT_EQ(PlayerDispatch::exp, 0);
    // One log entry for each failed read.
    EXPECT_EQ(cloud->log.count("Ошибка!"), 9);
    EXPECT_FALSE(Account::killFlagsLoaded());
    EXPECT_FALSE(Account::artFlagsLoaded());
    // The same call works once the failures are used up: a failed load does not keep a later one
    // from reading exp 5 and setting the flag.
    account->LoadScore();
    frames(3);
    EXPECT_EQ(PlayerDispatch::exp, 5);
    EXPECT_TRUE(Account::killFlagsLoaded());
    // Nobody signed in: nothing is read.
    CloudConnection::User.reset();
    cloud->database.readPaths.clear();
    account->LoadScore();
    EXPECT_TRUE(cloud->database.readPaths.empty());
}

}  // namespace
}  // namespace pustosh::test
