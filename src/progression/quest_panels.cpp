/*
 * Opens and closes a list panel and swaps two quest panels by switching objects on and off.
 */
#include "progression/quest_panels.hpp"

#include "platform/reflect/type_builder.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

void KillListButton::List() {
    // Follows the flag, not the object's real state: if other code hides an open list, the next
    // call only clears the flag.
    setShown(list, !islistopened);
    islistopened = !islistopened;
}

void Tasks::Quest() {
    setShown(quest, true);
    setShown(art, false);
}

void Tasks::Art() {
    setShown(quest, false);
    setShown(art, true);
}

PUSTOSH_REGISTER {
    reflect::type<KillListButton>("KillListButton", "progression")
        .field("list", &KillListButton::list)
        .field("islistopened", &KillListButton::islistopened)
        .op("List", &KillListButton::List);
    reflect::type<Tasks>("Tasks", "progression")
        .field("quest", &Tasks::quest)
        .field("art", &Tasks::art)
        .op("Quest", &Tasks::Quest)
        .op("Art", &Tasks::Art);
}

}  // namespace pustosh
