#pragma once
// The kill-quest book: nine quests, three tiers each for boars, zombies and enemy soldiers. A
// quest becomes claimable when its counter has reached the tier's threshold at the moment the
// book is created; claiming it gives experience once and is remembered in the profile.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

class Account;

constexpr int kKillQuestCount = 9;

struct KillQuest {
    const char* name;    // the claim control's field ("boar1"); the marks append "notcompleted", "claimed"
    const int* counter;  // KillDispatch counter
    int threshold;
    const char* claim;  // claim operation
    bool* flag;         // QuestDispatch flag
    const char* flagName;
    void (Account::*write)(bool, const std::string&);
    int experience;
};
extern const KillQuest kKillQuests[kKillQuestCount];

class QuestDispatch : public Component {
  public:
    inline static bool boar1claimedbool = false;
    inline static bool boar2claimedbool = false;
    inline static bool boar3claimedbool = false;
    inline static bool zombie1claimedbool = false;
    inline static bool zombie2claimedbool = false;
    inline static bool zombie3claimedbool = false;
    inline static bool enemies1claimedbool = false;
    inline static bool enemies2claimedbool = false;
    inline static bool enemies3claimedbool = false;
    inline static bool createdtrue = false;  // flags written this run, or their marker found by the load

    std::array<QuestMarks, kKillQuestCount> quests;
    Ref<Account> _account;

    // Sets the three objects of each quest from its counter, threshold and flag.
    void UpdateButtonInfo();
    // Once per run, after the profile's quest flags have loaded: writes the nine flags and the marker.
    void CreateData();
    // The claim of quest `i` (ClaimBoarOne ... ClaimEnemiesThree).
    void Claim(int i);

    // Creation: UpdateButtonInfo, CreateData after 5 s.
    void start() override;
    // Each frame: every quest whose flag is set shows as claimed.
    void update(float dt) override;
};

}  // namespace pustosh
