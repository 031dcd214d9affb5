#pragma once
// Account: the one component that writes the player's progress to the cloud profile and loads
// it back. Every other part of the game hands it new values through these entry points (through
// its `_account` reference) and never touches the profile itself.
//
// Until the profile service is wired in, the entry points store nothing and start no writes.
#include <string>

#include "platform/scene/component.hpp"

namespace pustosh {

class Account : public Component {
  public:
    // Menu save (the profile panel).
    void UpdateDataAccount(const std::string& name, int exp, int money, int bolt, int coins,
                           const std::string& id, bool aksufire, bool aksuanime, bool aksulisichki,
                           bool mkawhite, bool mkapink, bool mkaorange, bool cs, bool bandit, bool freedom,
                           bool duty, bool military, bool merc);
    void UpdateDataExp(int exp, const std::string& id);
    void UpdateDataMoney(int money, const std::string& id);
    void UpdateDataBolt(int bolt, const std::string& id);
    void UpdateDataCoins(int coins, const std::string& id);
    void UpdateNewWeapons(bool mpfsnake, bool angoblin, bool lkagreen, bool vallis, bool vssgreen,
                          bool svdblack, const std::string& id, int money, int bolt, int coins);
    void UpdateMFC(bool mfc, const std::string& id);
    void UpdateDataCreateMFC(bool ismfccreated, const std::string& id);
    void UpdateDataCreateBools(bool iscreated, const std::string& id);

    // Kill-quest flags.
    void UpdateDataBoarOne(bool value, const std::string& id);
    void UpdateDataBoarTwo(bool value, const std::string& id);
    void UpdateDataBoarThree(bool value, const std::string& id);
    void UpdateDataZombieOne(bool value, const std::string& id);
    void UpdateDataZombieTwo(bool value, const std::string& id);
    void UpdateDataZombieThree(bool value, const std::string& id);
    void UpdateDataEnemiesOne(bool value, const std::string& id);
    void UpdateDataEnemiesTwo(bool value, const std::string& id);
    void UpdateDataEnemiesThree(bool value, const std::string& id);

    // Booster.
    void UpdateDataCreateBoosterExp(bool isexpcreated, const std::string& id);
    void UpdateDataExpX(bool expx, const std::string& id);

    // Artifact-quest flags and counts.
    void UpdateDataCreateArtBools(bool isartcreated, const std::string& id);
    void UpdateDataArtOne(bool value, const std::string& id);
    void UpdateDataArtTwo(bool value, const std::string& id);
    void UpdateDataArtThree(bool value, const std::string& id);
    void UpdateDataArtFour(bool value, const std::string& id);
    void UpdateDataArtFive(bool value, const std::string& id);
    void UpdateDataArtSix(bool value, const std::string& id);
    void UpdateDataArtSeven(bool value, const std::string& id);
    void UpdateDataArtEight(bool value, const std::string& id);
    void UpdateDataArtNine(bool value, const std::string& id);
    void UpdateDataArts(int art1, int art2, int art3, int art4, int art5, int art6, int art7, int art8,
                        int art9, const std::string& id);

    void UpdateDataKills(int enemies, int zombies, int boars, int bloodsuckers, const std::string& id);
    void CreateProfileDB(const std::string& name, int exp, int money, int bolt, int coins,
                         const std::string& id);
    void LoadScore();

    // Whether this run's load of the kill-quest / artifact-quest flags has completed: until it
    // has, the in-memory flags are only start values and must not be written over the profile.
    static bool killFlagsLoaded();
    static bool artFlagsLoaded();
};

// The signed-in user's id ("" when nobody is signed in).
std::string signedInUserId();

}  // namespace pustosh
