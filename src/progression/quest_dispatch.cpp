/*
 * Runs the kill quests from one table: each row ties a counter and its goal to a claimed flag, a
 * profile writer and an experience reward. The book compares counter and flag to set its marks,
 * and a claim sets the flag, adds the experience and sends both to the profile. Flags and counters
 * are static and shared by all books, while the marks belong to each book. The flags' start values
 * are written once per run, and only after the profile has been read.
 */
#include "progression/quest_dispatch.hpp"

#include <functional>
#include <string>

#include "account/account.hpp"
#include "platform/reflect/type_builder.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

using QD = QuestDispatch;
using KD = KillDispatch;

// The row number is also the index into a book's `quests` and the argument of Claim. Counters are
// compared, not spent, so 25 boars meet both the first and the second boar goal.
const KillQuest kKillQuests[kKillQuestCount] = {
    {"boar1", &KD::boars, 10, "ClaimBoarOne", &QD::boar1claimedbool, "boar1claimedbool",
     &Account::UpdateDataBoarOne, 50},
    {"boar2", &KD::boars, 25, "ClaimBoarTwo", &QD::boar2claimedbool, "boar2claimedbool",
     &Account::UpdateDataBoarTwo, 100},
    {"boar3", &KD::boars, 70, "ClaimBoarThree", &QD::boar3claimedbool, "boar3claimedbool",
     &Account::UpdateDataBoarThree, 150},
    {"zombie1", &KD::zombies, 15, "ClaimZombieOne", &QD::zombie1claimedbool, "zombie1claimedbool",
     &Account::UpdateDataZombieOne, 50},
    {"zombie2", &KD::zombies, 35, "ClaimZombieTwo", &QD::zombie2claimedbool, "zombie2claimedbool",
     &Account::UpdateDataZombieTwo, 100},
    {"zombie3", &KD::zombies, 95, "ClaimZombieThree", &QD::zombie3claimedbool, "zombie3claimedbool",
     &Account::UpdateDataZombieThree, 150},
    {"enemies1", &KD::enemies, 10, "ClaimEnemiesOne", &QD::enemies1claimedbool, "enemies1claimedbool",
     &Account::UpdateDataEnemiesOne, 50},
    {"enemies2", &KD::enemies, 30, "ClaimEnemiesTwo", &QD::enemies2claimedbool, "enemies2claimedbool",
     &Account::UpdateDataEnemiesTwo, 100},
    {"enemies3", &KD::enemies, 80, "ClaimEnemiesThree", &QD::enemies3claimedbool, "enemies3claimedbool",
     &Account::UpdateDataEnemiesThree, 150},
};

void QuestDispatch::start() {
    UpdateButtonInfo();
    invoke("CreateData", 5.0f);
}

void QuestDispatch::UpdateButtonInfo() {
    for (int i = 0; i < kKillQuestCount; ++i) {
        const KillQuest& q = kKillQuests[i];
        // The goal is met at the threshold itself: the tenth boar is enough for the first quest.
        quests[i].evaluate(*q.counter >= q.threshold, *q.flag);
    }
}

void QuestDispatch::update(float) {
    // The flags can turn true after start, through the profile's load or a claim in another book,
    // so they are looked at every frame.
    for (int i = 0; i < kKillQuestCount; ++i)
        if (*kKillQuests[i].flag) {
            quests[i].showClaimed();
            *kKillQuests[i].flag = true;
        }
}

void QuestDispatch::Claim(int i) {
    const KillQuest& q = kKillQuests[i];
    quests[i].showClaimed();
    *q.flag = true;
    Account* a = _account.get();
    const std::string id = signedInUserId();
    // With no account, flag and experience change in memory only.
    if (a) (a->*q.write)(true, id);
    // PlayerLevel reads this same value every frame, so a claim can raise the level without any
    // call to it.
    PlayerDispatch::exp += q.experience;
    // Sends the new total: with 300 experience, Claim(2) adds 150 and writes 450.
    if (a) a->UpdateDataExp(PlayerDispatch::exp, id);
}

// The flags in memory are only start values until the profile's load of them has completed;
// written before that they would overwrite quests already claimed in the profile with false. So
// the write waits for the load, looking again each second while the book exists.
void QuestDispatch::CreateData() {
    // Static, so once one book has done the write, the pending calls of the others end here.
    if (createdtrue) return;
    if (!Account::killFlagsLoaded()) {
        invoke("CreateData", 1.0f);
        return;
    }
    // A book with no profile writer at hand (the game display's) leaves the write to one that has.
    Account* a = _account.get();
    // The marker stays false and no new call is scheduled, so this book drops out while another
    // can still do the write.
    if (!a) return;
    const std::string id = signedInUserId();
    // Writes the flags as they stand after the load, so quests already claimed go back as true.
    for (const KillQuest& q : kKillQuests) (a->*q.write)(*q.flag, id);
    a->UpdateDataCreateBools(createdtrue, id);
    createdtrue = true;
}

// The table also supplies the registered names of flags, marks and claim ops, so a new row needs
// no extra line here. Renaming an entry changes the name it is registered under.
PUSTOSH_REGISTER {
    for (const KillQuest& q : kKillQuests)
        reflect::staticField(std::string("QuestDispatch.") + q.flagName, q.flag);
    reflect::staticField("QuestDispatch.createdtrue", &QuestDispatch::createdtrue);
    auto b = reflect::type<QuestDispatch>("QuestDispatch", "progression");
    markFields(b, &QuestDispatch::quests, [](int i) { return std::string(kKillQuests[i].name); });
    b.field("_account", &QuestDispatch::_account)
        .op("UpdateButtonInfo", &QuestDispatch::UpdateButtonInfo)
        .op("CreateData", &QuestDispatch::CreateData);
    for (int i = 0; i < kKillQuestCount; ++i)
        b.op(kKillQuests[i].claim, std::function<void(QD&)>([i](QD& d) { d.Claim(i); }));
}

}  // namespace pustosh
