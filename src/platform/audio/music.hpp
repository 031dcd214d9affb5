#pragma once
// Ambient loops synthesised in code: a slow pad of chords, wind, and the sounds of a place
// (frogs in the marsh, birds at the cordon, creaking metal at the dump, a hum and drips
// underground), and driving combat loops. Each loop repeats without a seam (its end is
// cross-faded into its start) and is rendered with fixed seeds, so the same bytes every run.
// The loops are long, so the device renders one only when it is first played.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pustosh::music {

// "amb_menu", "amb_bolota", "amb_kordon", "amb_svalka", "amb_dolina", "amb_agroprom",
// "amb_labs", "combat", "combat_labs".
const std::vector<std::string>& loopNames();
bool hasLoop(std::string_view name);
float loopLength(std::string_view name);  // seconds, 0 for an unknown name
// 16-bit mono PCM of one pass of the loop; empty for an unknown name.
std::vector<std::int16_t> render(std::string_view name, int sampleRate);

}  // namespace pustosh::music
