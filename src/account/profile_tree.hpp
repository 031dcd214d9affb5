#pragma once
// The cloud profile tree: where each lasting value lives under the player's node, and the
// nine read groups of a profile load — each with its keys in walking order and the
// program-wide field ("Class.field") each key is read into.
#include <array>
#include <string>
#include <vector>

namespace pustosh {

enum class LeafType { Int, Bool };

struct ProfileKey {
    const char* key;     // path under the player's node (or the database root)
    const char* target;  // program-wide field filled from it; "" for Account.actualversion
    LeafType type;
};

struct ReadGroup {
    const char* task;  // name of the read task
    bool fromRoot;     // keys are read from the database root, not the player's node
    std::vector<ProfileKey> keys;
    // The deepest node holding every key of the group: what the task fetches.
    std::string fetchPath() const;
};

// In the order a load starts them; the last two (kill counters, artifact counts) are left out
// when play has started in this run and the counters in memory are this account's.
enum ReadGroupIndex {
    kReadVersion,
    kReadArtBools,
    kReadKillBools,
    kReadScore,
    kReadBoosterBools,
    kReadDonateGuns,
    kReadFactions,
    kReadKills,
    kReadArts,
    kReadGroupCount
};
const std::array<ReadGroup, kReadGroupCount>& readGroups();

// This build's version key under "Versions".
inline constexpr const char* kBuildVersion = "0330";

}  // namespace pustosh
