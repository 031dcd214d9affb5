/*
 * Shows one of three states of a quest entry by switching its objects on and off.
 */
#include "progression/quest_marks.hpp"

namespace pustosh {

void setShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void QuestMarks::showOpen() const {
    setShown(claim, false);
    setShown(notcompleted, true);
    setShown(claimed, false);
}

void QuestMarks::showClaimed() const {
    setShown(claim, false);
    setShown(notcompleted, false);
    setShown(claimed, true);
}

void QuestMarks::showClaimable() const {
    setShown(claim, true);
    setShown(notcompleted, false);
}

// The threshold is tested before the flag, so a claimed quest whose counter is short shows as
// open.
void QuestMarks::evaluate(bool reached, bool flag) const {
    if (!reached)
        showOpen();
    else if (flag)
        showClaimed();
    else
        showClaimable();
}

}  // namespace pustosh
