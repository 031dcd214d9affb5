#pragma once
// Account: the one component that writes the player's progress to the cloud profile and loads
// it back. Every other part of the game hands it new values through these entry points (through
// its `_account` reference) and never touches the profile itself.
//
// Each entry point keeps the values it was given in its mirror fields and starts one waiting
// task per profile key, which sets the key and waits for the database to report the request
// complete (the outcome is not examined). LoadScore starts the read tasks that fill the
// program-wide progress fields from the profile.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/task.hpp"
#include "platform/services/realtime_database.hpp"

namespace pustosh {

class Text;
struct ReadGroup;

class Account : public Component {
  public:
    // Mirrors: the last values handed to the entry points (nothing reads them back).
    std::string _name, _id;
    int _exp = 0, _money = 0, _bolt = 0, _coins = 0, _boars = 0, _zombies = 0, _enemies = 0,
        _bloodsuckers = 0;
    int _art1n = 0, _art2n = 0, _art3n = 0, _art4n = 0, _art5n = 0, _art6n = 0, _art7n = 0, _art8n = 0,
        _art9n = 0;
    bool _aksufire = false, _aksuanime = false, _aksulisichki = false, _mkawhite = false, _mkapink = false,
         _mkaorange = false, _cs = false, _bandit = false, _freedom = false, _duty = false, _military = false,
         _merc = false, _mpfsnake = false, _angoblin = false, _lkagreen = false, _vallis = false,
         _vssgreen = false, _svdblack = false, _mfc = false, _boars1 = false, _boars2 = false,
         _boars3 = false, _zombies1 = false, _zombies2 = false, _zombies3 = false, _enemies1 = false,
         _enemies2 = false, _enemies3 = false, _iscreated = false, _art1 = false, _art2 = false,
         _art3 = false, _art4 = false, _art5 = false, _art6 = false, _art7 = false, _art8 = false,
         _art9 = false, _isartcreated = false, _isexpcreated = false, _expx = false, _ismfccreated = false;
    // A plain property nothing uses.
    int money() const { return money_; }
    void setMoney(int v) { money_ = v; }
    Ref<Text> uid;               // shows the signed-in user id (scene value)
    bool actualversion = true;   // this build is current; replaced by the version read
    Ref<GameObject> updategame;  // the notice asking the player to update (scene value)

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
    // Starts the read tasks for the signed-in user (nothing when nobody is signed in).
    void LoadScore();

    // Whether this run's load of the kill-quest / artifact-quest flags has completed: until it
    // has, the in-memory flags are only start values and must not be written over the profile.
    static bool killFlagsLoaded();
    static bool artFlagsLoaded();

    // Hooks: the reload when enabled (after the frame's other components have issued their
    // saves), and the update notice each frame.
    void onEnable() override;
    void update(float dt) override;

    // The account whose profile was last loaded into memory ("" before the first load).
    static const std::string& loadedAccount();

  private:
    int money_ = 0;
    // One write task: sets the key under the player's node `id` and waits for completion.
    void put(const std::string& id, const char* key, nlohmann::json value);
    Task read(const ReadGroup& group, int index, std::string id);
    Task reloadAfterSaves();
};

// The signed-in user's id ("" when nobody is signed in).
std::string signedInUserId();

}  // namespace pustosh
