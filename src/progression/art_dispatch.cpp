/*
 * Keeps the artifact counts and the quests that reward them. Both are static, so every component
 * in the program sees the same values, and two tables turn the separately named statics into rows
 * that loops can index. The collection panel copies the counts to its labels, while the quest book
 * compares count and flag to set its marks. A claim sets the flag, pays the reward and sends both
 * to the profile if a writer is at hand. The start values go to the profile once per run, after
 * the profile's own flags have loaded.
 */
#include "progression/art_dispatch.hpp"

#include <functional>
#include <string>

#include "account/account.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
using AD = ArtDispatch;
using A = Account;
// Entry k holds the count of kind k + 1. The order must match kArtQuests, because UpdateButtonInfo
// uses one index for both tables.
int* const kCounts[kArtKinds] = {&ArtDipatch::art1, &ArtDipatch::art2, &ArtDipatch::art3,
                                 &ArtDipatch::art4, &ArtDipatch::art5, &ArtDipatch::art6,
                                 &ArtDipatch::art7, &ArtDipatch::art8, &ArtDipatch::art9};
}  // namespace

// Kinds count from 1 here and table entries from 0, so artCount(9) reads kCounts[8]. There is no
// range check: k must be 1 to 9.
int& artCount(int k) {
    return *kCounts[k - 1];
}

// A row's position decides its kind. The currency pointer and the last writer in a row must name
// the same balance, since Claim passes the value of the first to the second.
const ArtQuestRow kArtQuests[kArtKinds] = {
    {&AD::art1claimedbool, "ClaimArtOne", 3000, &PlayerDispatch::money, &A::UpdateDataArtOne,
     &A::UpdateDataMoney},
    {&AD::art2claimedbool, "ClaimArtTwo", 4000, &PlayerDispatch::money, &A::UpdateDataArtTwo,
     &A::UpdateDataMoney},
    {&AD::art3claimedbool, "ClaimArtThree", 5000, &PlayerDispatch::money, &A::UpdateDataArtThree,
     &A::UpdateDataMoney},
    {&AD::art4claimedbool, "ClaimArtFour", 4, &PlayerDispatch::bolt, &A::UpdateDataArtFour,
     &A::UpdateDataBolt},
    {&AD::art5claimedbool, "ClaimArtFive", 5, &PlayerDispatch::bolt, &A::UpdateDataArtFive,
     &A::UpdateDataBolt},
    {&AD::art6claimedbool, "ClaimArtSix", 6, &PlayerDispatch::bolt, &A::UpdateDataArtSix, &A::UpdateDataBolt},
    {&AD::art7claimedbool, "ClaimArtSeven", 20, &PlayerDispatch::coins, &A::UpdateDataArtSeven,
     &A::UpdateDataCoins},
    {&AD::art8claimedbool, "ClaimArtEight", 30, &PlayerDispatch::coins, &A::UpdateDataArtEight,
     &A::UpdateDataCoins},
    {&AD::art9claimedbool, "ClaimArtNine", 40, &PlayerDispatch::coins, &A::UpdateDataArtNine,
     &A::UpdateDataCoins},
};

void ArtDipatch::start() {
    invoke("Merc", 2.0f);
}

void ArtDipatch::Merc() {
    // This only ever hides the block. An unlock that happens after this call shows up only when
    // Merc runs again.
    if (merc) setShown(mercblock, false);
}

void ArtDipatch::update(float) {
    for (int k = 0; k < kArtKinds; ++k) showNumber(texts[k].get(), *kCounts[k], shown_[k]);
}

void ArtDispatch::start() {
    UpdateButtonInfo();
    invoke("CreateData", 5.0f);
}

void ArtDispatch::UpdateButtonInfo() {
    // The marks are worked out at creation and whenever this op is called. The per-frame update
    // handles claimed kinds only, so a count that rises in between needs another call to make its
    // quest claimable.
    for (int k = 0; k < kArtKinds; ++k) quests[k].evaluate(*kCounts[k] > 0, *kArtQuests[k].flag);
}

void ArtDispatch::update(float) {
    // The flags are polled because they are static and can turn true after start, for instance
    // through a claim made in another book.
    for (int k = 0; k < kArtKinds; ++k)
        if (*kArtQuests[k].flag) {
            quests[k].showClaimed();
            *kArtQuests[k].flag = true;
        }
}

void ArtDispatch::Claim(int i) {
    const ArtQuestRow& q = kArtQuests[i];
    quests[i].showClaimed();
    *q.flag = true;
    // Without an account the claim still takes effect in memory, but neither the flag nor the
    // balance is written.
    Account* a = _account.get();
    const std::string id = signedInUserId();
    if (a) (a->*q.writeFlag)(true, id);
    *q.currency += q.reward;
    // The writer receives the new total, not the reward: with 500 money, Claim(0) adds 3000 and
    // writes 3500.
    if (a) (a->*q.writeBalance)(*q.currency, id);
}

// As for the kill quests: the start values are written only once the profile's load of these
// flags has completed, so claims kept in the profile are never overwritten with false.
void ArtDispatch::CreateData() {
    // The marker is static, so one book's write serves all books for the run.
    if (createdarttrue) return;
    if (!Account::artFlagsLoaded()) {
        invoke("CreateData", 1.0f);
        return;
    }
    Account* a = _account.get();
    if (!a) return;  // left to a book that has the profile writer
    const std::string id = signedInUserId();
    // Current values are written, so a claim made before this point is stored as true.
    for (const ArtQuestRow& q : kArtQuests) (a->*q.writeFlag)(*q.flag, id);
    a->UpdateDataCreateArtBools(createdarttrue, id);
    // Set last, so that both early returns above leave the job open.
    createdarttrue = true;
}

PUSTOSH_REGISTER {
    for (int k = 1; k <= kArtKinds; ++k) {
        reflect::staticField("ArtDipatch.art" + std::to_string(k), kCounts[k - 1]);
        reflect::staticField("ArtDispatch.art" + std::to_string(k) + "claimedbool", kArtQuests[k - 1].flag);
    }
    reflect::staticField("ArtDipatch.merc", &ArtDipatch::merc);
    reflect::staticField("ArtDispatch.createdarttrue", &ArtDispatch::createdarttrue);

    auto d =
        reflect::type<ArtDipatch>("ArtDipatch", "progression").field("mercblock", &ArtDipatch::mercblock);
    for (int k = 0; k < kArtKinds; ++k)
        d.property<Ref<Text>>(
            "art" + std::to_string(k + 1) + "text", [k](const ArtDipatch& a) { return a.texts[k]; },
            [k](ArtDipatch& a, const Ref<Text>& v) { a.texts[k] = v; });
    d.op("Merc", &ArtDipatch::Merc);

    auto b = reflect::type<ArtDispatch>("ArtDispatch", "progression");
    markFields(b, &ArtDispatch::quests, [](int i) { return "art" + std::to_string(i + 1); });
    b.field("_account", &ArtDispatch::_account)
        .op("UpdateButtonInfo", &ArtDispatch::UpdateButtonInfo)
        .op("CreateData", &ArtDispatch::CreateData);
    for (int i = 0; i < kArtKinds; ++i)
        b.op(kArtQuests[i].claim, std::function<void(AD&)>([i](AD& a) { a.Claim(i); }));
}

}  // namespace pustosh
