#pragma once
// The player's flashlight and its battery: five levels that drain one per battery step of light
// and recharge at the same rate while the light is off; an empty battery puts the light out.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Fonar : public Component {
  public:
    static constexpr int kFull = 5;

    Ref<GameObject> fonarrr, ximfonar;       // the two light objects, switched together
    std::array<Ref<GameObject>, 5> battery;  // indicators battery0 ... battery4
    int currentbattery = kFull;
    bool fonarvkl = false;              // the light is on
    float timebtwbattery = 0.0f;        // seconds until the next battery step
    float starttimebtwbattery = 20.0f;  // scene value: one battery step

    // The flashlight button: switch the light, whatever the battery.
    void Fonarr();

    // Each frame: the timer, one battery step when it has run out, the indicator.
    void update(float dt) override;

  private:
    void lights(bool on);
};

}  // namespace pustosh
