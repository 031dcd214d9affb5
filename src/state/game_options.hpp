#pragma once
// The options window of the menu and the piece of a game scene that applies the options to its
// on-screen controls. Every change is stored at once in the settings store and takes effect at
// once: the volume and the full screen program-wide, the joysticks and the fire and reload
// buttons in the next game frame, the screen shake at the next jolt.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/services/player_options.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class OptionsWindow : public Component {
  public:
    // The value labels of the window.
    Ref<Text> volumeText, fullscreenText, sizeText, opacityText, controlsText;
    Ref<Text> buttonSizeText, buttonOpacityText, shakeText;

    void onEnable() override;  // shows the stored values
    // VolumeUp / VolumeDown, JoystickBigger / JoystickSmaller, OpacityUp / OpacityDown,
    // ButtonBigger / ButtonSmaller, ButtonOpacityUp / ButtonOpacityDown step a value;
    // FullscreenToggle, ControlsToggle and ShakeToggle switch one (registered from one table).
    void change(float PlayerOptions::*value, float step);
    void toggle(bool PlayerOptions::*value);
    void refresh();

    static constexpr float kVolumeStep = 0.1f, kSizeStep = 0.1f, kOpacityStep = 0.1f;

  private:
    void store(const PlayerOptions& o);
};

// In a game scene: keeps the move and aim joysticks, and the fire and reload buttons (the
// buttons with the actions "fire" and "reload"), at the stored size and opacity, and the
// joysticks hidden from view when the controls are switched off (they still answer keys, pads
// and fingers). Sizes grow from each control's anchored corner, so nothing leaves the screen.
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
    struct ButtonBase {
        Ref<Button> button;
        glm::vec2 size{0.0f};
        float alpha = 1.0f;
        std::vector<std::pair<Ref<Text>, float>> labels;  // caption and its own font size
    };
    std::vector<ButtonBase> buttons_;
    std::uint64_t seen_ = 0;
    bool applied_ = false;
};

}  // namespace pustosh
