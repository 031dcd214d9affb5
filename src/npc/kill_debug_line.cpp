/*
 * Keeps a running total of the kills credited to the player and writes it into a text widget.
 * Other code adds to the static OwnKills numbers, and each line compares them with what it last
 * wrote.
 */
#include "npc/kill_debug_line.hpp"

#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/ui/widgets.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void KillDebugLine::start() {
    if (!text) text = Ref<Text>(gameObject().getComponent<Text>());
}

void OwnKills::credit(bool byPlayer, int expGained, int enemyKills) {
    if (!byPlayer) return;
    exp += expGained;
    enemies += enemyKills;
}

void KillDebugLine::update(float) {
    Text* t = text.get();
    // The shown numbers begin at -1, so totals of 0 are written too.
    if (!t || (shownExp_ == OwnKills::exp && shownKills_ == OwnKills::enemies)) return;
    shownExp_ = OwnKills::exp;
    shownKills_ = OwnKills::enemies;
    t->text = "Опыт " + std::to_string(shownExp_) + " · враги " + std::to_string(shownKills_);
}

PUSTOSH_REGISTER {
    reflect::type<KillDebugLine>("KillDebugLine", "npc").field("text", &KillDebugLine::text);
    reflect::staticField("OwnKills.exp", &OwnKills::exp);
    reflect::staticField("OwnKills.enemies", &OwnKills::enemies);
}

}  // namespace pustosh
