#pragma once
// The credit of the kills the player made: deaths credited to the player (near the player, not of
// the player's faction) whose last calibre hit came from the player's gun. Program-wide for the
// run and readable by scenarios as "OwnKills.exp" and "OwnKills.enemies". The stored credit
// (PlayerDispatch.exp, KillDispatch) also counts deaths near the player that others caused.

namespace pustosh {

struct OwnKills {
    inline static int exp = 0;
    inline static int enemies = 0;
    // A death credited to the player: counted here too when the player made it.
    static void credit(bool byPlayer, int expGained, int enemyKills);
};

}  // namespace pustosh
