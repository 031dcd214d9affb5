#pragma once
// The gun holder (`gunvrashenie`) and the hands (`HandsDvijok`) turn toward the direction in
// which the aim joystick is pushed and mirror themselves while they point into the left half.
// Both share one behaviour and differ only in the mirroring scale.
#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

// A push shorter than this on both axes leaves the pose as it was.
constexpr float kAimThreshold = 0.3f;

struct AimPose {
    float angle = 0.0f;     // degrees, -180..180, from atan2(vertical, horizontal)
    bool mirrored = false;  // the angle points into the left half (below -90 or above 90)
};

// The pose for a push, or nothing when neither axis is beyond the threshold.
std::optional<AimPose> aimPose(float horizontal, float vertical);

// The shared behaviour: each frame, turn to angle + offset about the screen's normal and set
// the local scale to (-m, m, 1) when mirrored, else (m, m, 1).
class AimTurner : public Component {
  public:
    float offset = 0.0f;          // degrees added to the aim angle (scene value)
    Ref<Joystick> scopejoystick;  // the aim joystick, found at creation

    explicit AimTurner(float mirrorScale) : mirrorScale_(mirrorScale) {}

    // Creation step: finds the scene's fixed-position aim joystick.
    void start() override;
    // Each frame: turns toward the push.
    void update(float dt) override;

  private:
    float mirrorScale_;
    void findJoystick();
};

// On the gun holder; the gun is mirrored to (-1, 1, 1).
class gunvrashenie : public AimTurner {
  public:
    Ref<GameObject> player;  // scene value; nothing reads it
    gunvrashenie() : AimTurner(1.0f) {}
};

// On the hands; the hands are mirrored to (-0.9, 0.9, 1).
class HandsDvijok : public AimTurner {
  public:
    HandsDvijok() : AimTurner(0.9f) {}
};

}  // namespace pustosh
