#pragma once
// The options a player sets in the menu, kept in the settings store: sound volume, full screen,
// the size and opacity of the on-screen joysticks and of the on-screen buttons, whether the
// touch controls are drawn, whether the view shakes, and the screen's safe-area insets.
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
    float buttonSize = 1.0f;       // 0.6..1.4 times the fire, reload and take buttons' own size
    float buttonOpacity = 1.0f;    // 0.2..1
    bool screenShake = true;       // hits and heavy guns shake the view
    // Canvas units kept clear at the left, top, right and bottom edges (a phone's notch and
    // rounded corners), 0..200 each. Setting "safe_area" = "l,t,r,b"; the environment variable
    // PUSTOSH_SAFE_AREA (same form) wins over it, so a desktop run can try a phone's insets.
    float safeArea[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    static constexpr float kMinSize = 0.6f, kMaxSize = 1.4f, kMinOpacity = 0.2f, kMaxInset = 200.0f;
    bool operator==(const PlayerOptions&) const = default;
};

namespace option_keys {
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kJoystickSize = "joystick_size";
inline constexpr const char* kJoystickOpacity = "joystick_opacity";
inline constexpr const char* kControlsShown = "controls_shown";
inline constexpr const char* kButtonSize = "button_size";
inline constexpr const char* kButtonOpacity = "button_opacity";
inline constexpr const char* kScreenShake = "screen_shake";
inline constexpr const char* kSafeArea = "safe_area";
}  // namespace option_keys

PlayerOptions readOptions(const SettingsStore& store);
// "l,t,r,b" (four numbers, commas or spaces); false and the insets untouched when it is not that.
bool parseSafeArea(const std::string& text, float out[4]);
PlayerOptions clampOptions(PlayerOptions o);
void writeOptions(SettingsStore& store, const PlayerOptions& o);
// What takes effect program-wide: the master volume, the window's full-screen state and the
// interface's safe area.
void applyOptions(Engine& engine, const PlayerOptions& o);
// The scene a window run opens with no --scene: the menu once the privacy terms have been
// accepted (and a scene "Menu" exists), else the first of the list.
std::string startScene(const std::vector<std::string>& list, const SettingsStore& store);

}  // namespace pustosh
