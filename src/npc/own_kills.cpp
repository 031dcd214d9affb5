/*
 * Sums the experience and kills of deaths the player caused, ignoring others, and registers both
 * totals as static fields.
 */
#include "npc/own_kills.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

void OwnKills::credit(bool byPlayer, int expGained, int enemyKills) {
    if (!byPlayer) return;
    exp += expGained;
    enemies += enemyKills;
}

PUSTOSH_REGISTER {
    reflect::staticField("OwnKills.exp", &OwnKills::exp);
    reflect::staticField("OwnKills.enemies", &OwnKills::enemies);
}

}  // namespace pustosh
