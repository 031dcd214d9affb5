#pragma once
// Cash the player carries (Player.money) and the stored balance (PlayerDispatch.money) meet only
// at a save terminal. Shared helpers of the cash pickups, the terminal and the counters.
#include <cstdint>

namespace pustosh {

class Player;
class Scene;

// The Player of the scene object tagged "Player", or null.
Player* scenePlayer(const Scene& scene);

// Adds to a 32-bit amount, stopping at the largest and smallest values instead of wrapping.
inline void addCash(int& amount, std::int64_t add) {
    std::int64_t v = static_cast<std::int64_t>(amount) + add;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    amount = static_cast<int>(v);
}

}  // namespace pustosh
