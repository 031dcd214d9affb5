#pragma once
// Random rain, on the player object. Every `starttimebtwrain` seconds it rolls, 1 in 3, whether a
// rain starts, when the day-and-night cycle allows rain now and the player is not in the
// laboratories; a rain lasts one of five fixed durations.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class DayNight;
class Player;

class Rain : public Component {
  public:
    // Seconds a rain lasts, by the drawn index.
    static constexpr std::array<float, 5> kDurations{100.0f, 180.0f, 260.0f, 280.0f, 340.0f};

    Ref<GameObject> rain;            // the rain effect
    Ref<GameObject> globallight;     // the object carrying DayNight (scene value)
    int rainint = 0;                 // last drawn duration index
    int frainint = 0;                // last roll
    float timebtwrain = 0.0f;        // seconds until the next roll
    float starttimebtwrain = 60.0f;  // scene value: the interval between rolls
    bool isitrains = false;

    void RainBegin();
    void RainOver();

    // Creation step: dry; without a light set in the scene, the object tagged "GlobalLight2D".
    void start() override;
    // Each frame: count down and roll.
    void update(float dt) override;

  private:
    Ref<DayNight> dayNight_;
    Ref<Player> player_;
};

}  // namespace pustosh
