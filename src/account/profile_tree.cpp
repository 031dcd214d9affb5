/*
 * Holds the fixed table that ties paths in the cloud profile to named game values and their types,
 * divided into read groups. The helpers build the longer key lists, makeGroups joins them with the
 * short ones, and readGroups keeps the single finished table for the whole program run. From the
 * paths of a group, fetchPath works out the deepest node that covers all of them, so one read can
 * serve the group. Keys and targets are plain strings, so a misspelt one still compiles.
 */
#include "account/profile_tree.hpp"

#include <string_view>

namespace pustosh {

namespace {

using L = LeafType;

// Gives ten keys: nine claimed flags and the marker that the data has been created.
std::vector<ProfileKey> artBools() {
    std::vector<ProfileKey> keys;
    static const char* const kKeys[9] = {
        "Kills/Bools/Artifacts/Art1", "Kills/Bools/Artifacts/Art2", "Kills/Bools/Artifacts/Art3",
        "Kills/Bools/Artifacts/Art4", "Kills/Bools/Artifacts/Art5", "Kills/Bools/Artifacts/Art6",
        "Kills/Bools/Artifacts/Art7", "Kills/Bools/Artifacts/Art8", "Kills/Bools/Artifacts/Art9"};
    static const char* const kTargets[9] = {
        "ArtDispatch.art1claimedbool", "ArtDispatch.art2claimedbool", "ArtDispatch.art3claimedbool",
        "ArtDispatch.art4claimedbool", "ArtDispatch.art5claimedbool", "ArtDispatch.art6claimedbool",
        "ArtDispatch.art7claimedbool", "ArtDispatch.art8claimedbool", "ArtDispatch.art9claimedbool"};
    // The two arrays are paired by position, so an entry added or moved in one needs the same
    // change in the other. For i = 0, Kills/Bools/Artifacts/Art1 goes with
    // ArtDispatch.art1claimedbool.
    for (int i = 0; i < 9; ++i) keys.push_back({kKeys[i], kTargets[i], L::Bool});
    keys.push_back({"Kills/Bools/Artifacts/IsDataAlreadyCreated", "ArtDispatch.createdarttrue", L::Bool});
    return keys;
}

std::vector<ProfileKey> killBools() {
    std::vector<ProfileKey> keys = {
        {"Kills/Bools/Boars1", "QuestDispatch.boar1claimedbool", L::Bool},
        {"Kills/Bools/Boars2", "QuestDispatch.boar2claimedbool", L::Bool},
        {"Kills/Bools/Boars3", "QuestDispatch.boar3claimedbool", L::Bool},
        {"Kills/Bools/Enemies1", "QuestDispatch.enemies1claimedbool", L::Bool},
        {"Kills/Bools/Enemies2", "QuestDispatch.enemies2claimedbool", L::Bool},
        {"Kills/Bools/Enemies3", "QuestDispatch.enemies3claimedbool", L::Bool},
        {"Kills/Bools/Zombies1", "QuestDispatch.zombie1claimedbool", L::Bool},
        {"Kills/Bools/Zombies2", "QuestDispatch.zombie2claimedbool", L::Bool},
        {"Kills/Bools/Zombies3", "QuestDispatch.zombie3claimedbool", L::Bool},
        {"Kills/Bools/IsDataAlreadyCreated", "QuestDispatch.createdtrue", L::Bool},
    };
    // The artifact flags are appended here as well, giving twenty keys. They sit below
    // Kills/Bools, so this group's fetch path stays Kills/Bools, and their targets are the same
    // ones the separate artifact group names.
    for (const ProfileKey& k : artBools()) keys.push_back(k);
    return keys;
}

std::vector<ProfileKey> arts() {
    std::vector<ProfileKey> keys;
    static const char* const kKeys[9] = {
        "Kills/Artifacts/Art1", "Kills/Artifacts/Art2", "Kills/Artifacts/Art3",
        "Kills/Artifacts/Art4", "Kills/Artifacts/Art5", "Kills/Artifacts/Art6",
        "Kills/Artifacts/Art7", "Kills/Artifacts/Art8", "Kills/Artifacts/Art9"};
    // These targets, like the one for Factions/Merc, are spelled ArtDipatch, while the claimed
    // flags use ArtDispatch. The two spellings are different strings and cannot be swapped for
    // each other.
    static const char* const kTargets[9] = {"ArtDipatch.art1", "ArtDipatch.art2", "ArtDipatch.art3",
                                            "ArtDipatch.art4", "ArtDipatch.art5", "ArtDipatch.art6",
                                            "ArtDipatch.art7", "ArtDipatch.art8", "ArtDipatch.art9"};
    for (int i = 0; i < 9; ++i) keys.push_back({kKeys[i], kTargets[i], L::Int});
    return keys;
}

std::array<ReadGroup, kReadGroupCount> makeGroups() {
    // The outer pair of braces belongs to std::array and the inner one to the array it wraps. Each
    // entry gives the group's name, a flag and its keys.
    return {{
        {"GetVersionFromCloud", true, {{"Versions/0330", "", L::Bool}}},
        {"GetArtBoolsFromCloud", false, artBools()},
        {"GetKillBoolsFromCloud", false, killBools()},
        {"GetScoreFromCloud",
         false,
         {{"exp", "PlayerDispatch.exp", L::Int},
          {"money", "PlayerDispatch.money", L::Int},
          {"bolt", "PlayerDispatch.bolt", L::Int},
          {"coins", "PlayerDispatch.coins", L::Int},
          {"aksufire", "ShopBuy.aksufirebool", L::Bool},
          {"aksuanime", "ShopBuy.aksuanimebool", L::Bool},
          {"aksulisichki", "ShopBuy.aksulisichkibool", L::Bool},
          {"mkawhite", "ShopBuy.mkawhitebool", L::Bool},
          {"mkapink", "ShopBuy.mkarozbool", L::Bool},
          {"mkaorange", "ShopBuy.mkaorangebool", L::Bool},
          {"mpfsnake", "ShopBuy.mpfsnakebool", L::Bool},
          {"angoblin", "ShopBuy.angoblinbool", L::Bool},
          {"lkagreen", "ShopBuy.lkagreenbool", L::Bool},
          {"vallis", "ShopBuy.vallisbool", L::Bool},
          {"vssgreen", "ShopBuy.vssgreenbool", L::Bool},
          {"svdblack", "ShopBuy.svdblackbool", L::Bool}}},
        {"GetBoosterBoolsFromCloud",
         false,
         {{"Boosters/Exp/IsDataAlreadyCreated", "Booster.createdtrue", L::Bool},
          {"Boosters/Exp/ExpBooster", "Booster.expbooster", L::Bool}}},
        {"GetDonateGunsFromCloud", false, {{"DonateGuns/MFC/MFC", "Guns.mfc", L::Bool}}},
        {"GetFactionsFromCloud",
         false,
         {{"cs", "ShopBuy.csbool", L::Bool},
          {"bandit", "ShopBuy.banditbool", L::Bool},
          {"freedom", "ShopBuy.freedombool", L::Bool},
          {"duty", "ShopBuy.dutybool", L::Bool},
          {"military", "ShopBuy.militarybool", L::Bool},
          {"Factions/Merc", "ArtDipatch.merc", L::Bool}}},
        {"GetKillsFromCloud",
         false,
         {{"Kills/Enemies", "KillDispatch.enemies", L::Int},
          {"Kills/Zombies", "KillDispatch.zombies", L::Int},
          {"Kills/Boars", "KillDispatch.boars", L::Int},
          {"Kills/Bloodsuckers", "KillDispatch.bloodsuckers", L::Int}}},
        {"GetArtsFromCloud", false, arts()},
    }};
}

}  // namespace

const std::array<ReadGroup, kReadGroupCount>& readGroups() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this first initialization safe across threads.
    static const auto groups = makeGroups();
    return groups;
}

// Kills/Enemies, Kills/Zombies and the other kill counters give Kills, and the two booster keys
// give Boosters/Exp. The score group starts with exp and money, which share nothing, so its result
// is empty. A group without keys gives an empty path too.
std::string ReadGroup::fetchPath() const {
    // The longest run of whole keys every path starts with. A group of one key fetches that key.
    std::string common = keys.empty() ? std::string() : keys.front().key;
    // The first pass compares the first key with itself and changes nothing. Later passes can only
    // shorten common, so the order of the keys does not affect the result.
    for (const ProfileKey& k : keys) {
        std::string_view p = k.key;
        size_t n = 0;
        while (n < common.size() && n < p.size() && common[n] == p[n]) ++n;
        // Matching characters are not enough, since Art1 and Art2 share Art without sharing a key.
        // The prefix is kept only if it matched in full and the path ends there or goes on with a
        // slash: Kills stays for Kills/Boars.
        if (!(n == common.size() && (n == p.size() || p[n] == '/'))) {
            // cut back to the last whole key both share
            while (n > 0 && !((n == common.size() || common[n] == '/') && (n == p.size() || p[n] == '/')))
                --n;
            // For Kills/Artifacts/Art1 and Kills/Artifacts/Art2 the match stops at n = 19, inside
            // the last key. Stepping back reaches n = 15, where both have a slash, which leaves
            // Kills/Artifacts without a trailing slash. If no boundary is shared, n reaches 0 and
            // common becomes empty.
            common.resize(n);
        }
    }
    return common;
}

}  // namespace pustosh
