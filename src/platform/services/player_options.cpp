#include "platform/services/player_options.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.hpp"
#include "platform/audio/audio.hpp"
#include "platform/services/settings_store.hpp"

namespace pustosh {

namespace {
float clampOr(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

PlayerOptions clampOptions(PlayerOptions o) {
    const PlayerOptions d;
    o.volume = clampOr(o.volume, 0.0f, 1.0f, d.volume);
    o.joystickSize =
        clampOr(o.joystickSize, PlayerOptions::kMinSize, PlayerOptions::kMaxSize, d.joystickSize);
    o.joystickOpacity = clampOr(o.joystickOpacity, PlayerOptions::kMinOpacity, 1.0f, d.joystickOpacity);
    return o;
}

PlayerOptions readOptions(const SettingsStore& s) {
    const PlayerOptions d;
    PlayerOptions o;
    o.volume = s.getFloat(option_keys::kVolume, d.volume);
    o.fullscreen = s.getBool(option_keys::kFullscreen, d.fullscreen);
    o.joystickSize = s.getFloat(option_keys::kJoystickSize, d.joystickSize);
    o.joystickOpacity = s.getFloat(option_keys::kJoystickOpacity, d.joystickOpacity);
    o.controlsShown = s.getBool(option_keys::kControlsShown, d.controlsShown);
    return clampOptions(o);
}

void writeOptions(SettingsStore& s, const PlayerOptions& in) {
    const PlayerOptions o = clampOptions(in);
    s.setFloat(option_keys::kVolume, o.volume);
    s.setBool(option_keys::kFullscreen, o.fullscreen);
    s.setFloat(option_keys::kJoystickSize, o.joystickSize);
    s.setFloat(option_keys::kJoystickOpacity, o.joystickOpacity);
    s.setBool(option_keys::kControlsShown, o.controlsShown);
}

void applyOptions(Engine& engine, const PlayerOptions& o) {
    engine.audio().setMasterVolume(o.volume);
    engine.fullscreen = o.fullscreen;
}

std::string startScene(const std::vector<std::string>& list, const SettingsStore& store) {
    if (list.empty()) return {};
    if (store.getBool("terms_accepted", false) && std::find(list.begin(), list.end(), "Menu") != list.end())
        return "Menu";
    return list.front();
}

}  // namespace pustosh
