/*
 * Puts the kill counters on their labels and supplies showNumber, which other displays use too.
 * Each label has its own memory of the last number written, so text is rebuilt only on a change.
 */
#include "progression/kill_dispatch.hpp"

#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

void showNumber(Text* label, int value, long long& shown) {
    // A missing label returns before `shown` changes, so a label assigned later still gets the
    // current number. Even a first 0 is written, because kNothingShown differs from it.
    if (!label || shown == value) return;
    label->text = std::to_string(value);
    shown = value;
}

void KillDispatch::update(float) {
    Text* labels[4] = {enemiestext.get(), zombiestext.get(), boarstext.get(), bloodsuckerstext.get()};
    const int values[4] = {enemies, zombies, boars, bloodsuckers};
    for (int i = 0; i < 4; ++i) showNumber(labels[i], values[i], shown_[i]);
}

PUSTOSH_REGISTER {
    reflect::staticField("KillDispatch.enemies", &KillDispatch::enemies);
    reflect::staticField("KillDispatch.zombies", &KillDispatch::zombies);
    reflect::staticField("KillDispatch.boars", &KillDispatch::boars);
    reflect::staticField("KillDispatch.bloodsuckers", &KillDispatch::bloodsuckers);
    reflect::type<KillDispatch>("KillDispatch", "progression")
        .field("enemiestext", &KillDispatch::enemiestext)
        .field("zombiestext", &KillDispatch::zombiestext)
        .field("boarstext", &KillDispatch::boarstext)
        .field("bloodsuckerstext", &KillDispatch::bloodsuckerstext);
}

}  // namespace pustosh
