#pragma once
// Putting the player somewhere else at once (a spawn point, a respawn point): the character
// moves, and the aim marker and the camera are carried by the same offset so the aim stays on
// the same side and the view does not sweep across the map.
#include <glm/glm.hpp>

namespace pustosh {

class Player;

void placePlayer(Player& player, const glm::vec3& where);

}  // namespace pustosh
