#pragma once
// Footsteps: on the character's feet, plays the step sound each time the feet's trigger area
// touches ground tagged "Zemlya".
#include "platform/audio/audio_source.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class StepsChecker : public Component {
  public:
    Ref<AudioSource> step;  // the step sound (scene value)

    // A collider entered the feet's trigger area.
    void onTriggerEnter(Collider& other) override;
};

}  // namespace pustosh
