#pragma once
// The options a player sets in the menu, kept in the settings store: sound volume, full screen,
// the size and opacity of the on-screen joysticks and whether the touch controls are drawn.
// Reading clamps every value to its range, so a hand-edited file cannot break the game.
#include <string>
#include <vector>

namespace pustosh {

class Engine;
class SettingsStore;

struct PlayerOptions {
    float volume = 1.0f;  // 0..1
    bool fullscreen = false;
    float joystickSize = 1.0f;     // 0.6..1.4 times the joysticks' own size
    float joystickOpacity = 1.0f;  // 0.2..1
    bool controlsShown = true;     // the joysticks are drawn (keyboard and pad players may hide them)

    static constexpr float kMinSize = 0.6f, kMaxSize = 1.4f, kMinOpacity = 0.2f;
    bool operator==(const PlayerOptions&) const = default;
};

namespace option_keys {
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kJoystickSize = "joystick_size";
inline constexpr const char* kJoystickOpacity = "joystick_opacity";
inline constexpr const char* kControlsShown = "controls_shown";
}  // namespace option_keys

PlayerOptions readOptions(const SettingsStore& store);
PlayerOptions clampOptions(PlayerOptions o);
void writeOptions(SettingsStore& store, const PlayerOptions& o);
// What takes effect program-wide: the master volume and the window's full-screen state.
void applyOptions(Engine& engine, const PlayerOptions& o);
// The scene a window run opens with no --scene: the menu once the privacy terms have been
// accepted (and a scene "Menu" exists), else the first of the list.
std::string startScene(const std::vector<std::string>& list, const SettingsStore& store);

}  // namespace pustosh
