#pragma once
// The options window of the menu and the piece of a game scene that applies the options to its
// on-screen controls. Every change is stored at once in the settings store and takes effect at
// once: the volume and the full screen program-wide, the joysticks in the next game frame.
#include <cstdint>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/services/player_options.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class OptionsWindow : public Component {
  public:
    // The value labels of the window.
    Ref<Text> volumeText, fullscreenText, sizeText, opacityText, controlsText;

    void onEnable() override;  // shows the stored values
    // VolumeUp / VolumeDown, JoystickBigger / JoystickSmaller, OpacityUp / OpacityDown step a
    // value; FullscreenToggle and ControlsToggle switch one (registered from one table).
    void change(float PlayerOptions::*value, float step);
    void toggle(bool PlayerOptions::*value);
    void refresh();

    static constexpr float kVolumeStep = 0.1f, kSizeStep = 0.1f, kOpacityStep = 0.1f;

  private:
    void store(const PlayerOptions& o);
};

// In a game scene: keeps the move and aim joysticks at the stored size and opacity and hidden
// from view when the controls are switched off (they still answer keys, pads and fingers).
class ControlOptions : public Component {
  public:
    void start() override;
    void update(float dt) override;
    void apply();

  private:
    struct Base {
        Ref<Joystick> stick;
        glm::vec2 size{0.0f};
        float radius = 0.0f, alpha = 1.0f, knobAlpha = 1.0f;
    };
    Base sticks_[2];
    std::uint64_t seen_ = 0;
    bool applied_ = false;
};

}  // namespace pustosh
