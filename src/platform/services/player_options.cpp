/*
 * Carries the player's options between the settings store, a plain options value and the running
 * engine. Reading and writing both pass through the same clamping, while applying takes the values
 * as given, so options built elsewhere should be clamped first. A separate helper picks the
 * opening scene from the store and a scene list.
 */
#include "platform/services/player_options.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/scene/engine.hpp"
#include "platform/audio/audio.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/ui/canvas.hpp"

namespace pustosh {

namespace {
// std::clamp would let NaN through, since its comparisons are all false, so anything not finite
// takes the fallback. For a size, 3 becomes 1.4 but infinity becomes the default 1.0.
float clampOr(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

PlayerOptions clampOptions(PlayerOptions o) {
    const PlayerOptions d;
    o.volume = clampOr(o.volume, 0.0f, 1.0f, d.volume);
    o.joystickSize =
        clampOr(o.joystickSize, PlayerOptions::kMinSize, PlayerOptions::kMaxSize, d.joystickSize);
    // The lower bound keeps the joysticks visible: a stored 0 becomes 0.2. Hiding them is the job
    // of `controlsShown`.
    o.joystickOpacity = clampOr(o.joystickOpacity, PlayerOptions::kMinOpacity, 1.0f, d.joystickOpacity);
    o.buttonSize = clampOr(o.buttonSize, PlayerOptions::kMinSize, PlayerOptions::kMaxSize, d.buttonSize);
    o.buttonOpacity = clampOr(o.buttonOpacity, PlayerOptions::kMinOpacity, 1.0f, d.buttonOpacity);
    for (float& inset : o.safeArea) inset = clampOr(inset, 0.0f, PlayerOptions::kMaxInset, 0.0f);
    return o;
}

bool parseSafeArea(const std::string& text, float out[4]) {
    std::string spaced = text;
    // With commas turned into spaces, "10,0,20,5" and "10 0 20 5" read the same.
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    // Filled locally first, so a failure at the third number leaves `out` as it was.
    float v[4];
    for (float& x : v)
        if (!(in >> x)) return false;
    std::string rest;
    // Text after the fourth number, as in "1,2,3,4,5", refuses the whole string; trailing blanks
    // do not.
    if (in >> rest) return false;
    std::copy(v, v + 4, out);
    return true;
}

PlayerOptions readOptions(const SettingsStore& s) {
    const PlayerOptions d;
    PlayerOptions o;
    o.volume = s.getFloat(option_keys::kVolume, d.volume);
    o.fullscreen = s.getBool(option_keys::kFullscreen, d.fullscreen);
    o.joystickSize = s.getFloat(option_keys::kJoystickSize, d.joystickSize);
    o.joystickOpacity = s.getFloat(option_keys::kJoystickOpacity, d.joystickOpacity);
    o.controlsShown = s.getBool(option_keys::kControlsShown, d.controlsShown);
    o.buttonSize = s.getFloat(option_keys::kButtonSize, d.buttonSize);
    o.buttonOpacity = s.getFloat(option_keys::kButtonOpacity, d.buttonOpacity);
    o.screenShake = s.getBool(option_keys::kScreenShake, d.screenShake);
    // The result can be ignored because text that does not parse leaves the zero insets standing.
    // Likewise, a malformed environment value below leaves the stored insets in force.
    parseSafeArea(s.getString(option_keys::kSafeArea), o.safeArea);
    if (const char* env = std::getenv("PUSTOSH_SAFE_AREA")) parseSafeArea(env, o.safeArea);
    return clampOptions(o);
}

void writeOptions(SettingsStore& s, const PlayerOptions& in) {
    // Clamped again, so values set in code are stored within range. The safe area is not written,
    // which keeps insets taken from the environment out of the store.
    const PlayerOptions o = clampOptions(in);
    s.setFloat(option_keys::kVolume, o.volume);
    s.setBool(option_keys::kFullscreen, o.fullscreen);
    s.setFloat(option_keys::kJoystickSize, o.joystickSize);
    s.setFloat(option_keys::kJoystickOpacity, o.joystickOpacity);
    s.setBool(option_keys::kControlsShown, o.controlsShown);
    s.setFloat(option_keys::kButtonSize, o.buttonSize);
    s.setFloat(option_keys::kButtonOpacity, o.buttonOpacity);
    s.setBool(option_keys::kScreenShake, o.screenShake);
}

void applyOptions(Engine& engine, const PlayerOptions& o) {
    engine.audio().setMasterVolume(o.volume);
    engine.fullscreen = o.fullscreen;
    setSafeArea({o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]});
}

std::string startScene(const std::vector<std::string>& list, const SettingsStore& store) {
    // Must come first, as front() needs a non-empty list; an empty result means there is no scene
    // to open.
    if (list.empty()) return {};
    if (store.getBool("terms_accepted", false) && std::find(list.begin(), list.end(), "Menu") != list.end())
        return "Menu";
    return list.front();
}

}  // namespace pustosh
