#pragma once
// Artifacts: the counts of the nine kinds collected and the Merc unlock (`ArtDipatch`), and the
// artifact quest book (`ArtDispatch`): a kind's quest can be claimed once as soon as one artifact
// of the kind has been collected, for money, bolts or coins.
#include <array>
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "progression/kill_dispatch.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

class Account;
class GameObject;
class Text;

constexpr int kArtKinds = 9;

class ArtDipatch : public Component {
  public:
    inline static int art1 = 0, art2 = 0, art3 = 0, art4 = 0, art5 = 0, art6 = 0, art7 = 0, art8 = 0,
                      art9 = 0;
    inline static bool merc = false;  // the Merc faction is unlocked

    Ref<GameObject> mercblock;
    std::array<Ref<Text>, kArtKinds> texts;  // art1text ... art9text

    // Hides the Merc lock once the faction is unlocked.
    void Merc();
    // Creation: Merc after 2 s.
    void start() override;
    // Each frame: the nine counts into their labels.
    void update(float dt) override;

  private:
    long long shown_[kArtKinds] = {kNothingShown, kNothingShown, kNothingShown, kNothingShown, kNothingShown,
                                   kNothingShown, kNothingShown, kNothingShown, kNothingShown};
};

// The count of kind k (1..9).
int& artCount(int k);

struct ArtQuestRow {
    bool* flag;
    const char* claim;
    int reward;
    int* currency;
    void (Account::*writeFlag)(bool, const std::string&);
    void (Account::*writeBalance)(int, const std::string&);
};
extern const ArtQuestRow kArtQuests[kArtKinds];

class ArtDispatch : public Component {
  public:
    inline static bool art1claimedbool = false, art2claimedbool = false, art3claimedbool = false,
                       art4claimedbool = false, art5claimedbool = false, art6claimedbool = false,
                       art7claimedbool = false, art8claimedbool = false, art9claimedbool = false;
    inline static bool createdarttrue = false;

    std::array<QuestMarks, kArtKinds> quests;
    Ref<Account> _account;

    void UpdateButtonInfo();
    void CreateData();
    void Claim(int i);  // kind i + 1

    // Creation: UpdateButtonInfo, CreateData after 5 s.
    void start() override;
    // Each frame: every kind whose flag is set shows as claimed.
    void update(float dt) override;
};

}  // namespace pustosh
