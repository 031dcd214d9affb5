/*
 * Turns a joystick push into a rotation about z and a mirrored or plain scale. aimPose does the
 * arithmetic alone, and AimTurner::update polls the joystick, then writes the result to the
 * transform. A weak push yields no pose, so the last rotation and scale stay.
 */
#include "player/aiming.hpp"

#include <cmath>
#include <numbers>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace pustosh {

std::optional<AimPose> aimPose(float horizontal, float vertical) {
    // One axis beyond the threshold is enough: (0.1, 0.5) gives about 78.7 degrees. The negated
    // comparisons also make NaN on both axes count as no push.
    if (!(std::fabs(horizontal) > kAimThreshold) && !(std::fabs(vertical) > kAimThreshold))
        return std::nullopt;
    AimPose p;
    p.angle = static_cast<float>(std::atan2(static_cast<double>(vertical), static_cast<double>(horizontal)) *
                                 (180.0 / std::numbers::pi));
    // Straight up or down (exactly 90 or -90) stays unmirrored; a push of (-1, 1) gives 135 and
    // mirrors.
    p.mirrored = p.angle < -90.0f || p.angle > 90.0f;
    return p;
}

void AimTurner::findJoystick() {
    scopejoystick = Ref<Joystick>(UiSystem::joystick(scene(), "aim"));
}

void AimTurner::start() {
    findJoystick();
}

void AimTurner::update(float) {
    // The joystick may be switched on after the hands (a scene assembled in parts).
    if (!scopejoystick) findJoystick();
    const Joystick* j = scopejoystick.get();
    if (!j) return;
    const std::optional<AimPose> pose = aimPose(j->Horizontal(), j->Vertical());
    if (!pose) return;
    // The offset is added after the mirror choice, so changing it never moves the flip point.
    transform().setEulerAngles({0.0f, 0.0f, pose->angle + offset});
    const float m = mirrorScale_;
    transform().setLocalScale(pose->mirrored ? glm::vec3(-m, m, 1.0f) : glm::vec3(m, m, 1.0f));
}

namespace {
// A field of the shared base seen as a field of one of the two classes.
template <class T, class M>
M T::*as(M AimTurner::*member) {
    return static_cast<M T::*>(member);
}
}  // namespace

PUSTOSH_REGISTER {
    reflect::type<gunvrashenie>("gunvrashenie", "player")
        .field("scopejoystick", as<gunvrashenie>(&AimTurner::scopejoystick))
        .field("player", &gunvrashenie::player)
        .field("offset", as<gunvrashenie>(&AimTurner::offset));
    reflect::type<HandsDvijok>("HandsDvijok", "player")
        .field("offset", as<HandsDvijok>(&AimTurner::offset))
        .field("scopejoystick", as<HandsDvijok>(&AimTurner::scopejoystick));
}

}  // namespace pustosh
