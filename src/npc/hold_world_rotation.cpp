#include "npc/hold_world_rotation.hpp"

#include <cstring>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void HoldWorldRotation::start() {
    transform().setEulerAngles(euler);
}
void HoldWorldRotation::update(float) {
    // Mostly nothing to do: only a turn of the parent (or a new `euler`) moves it.
    if (!quatReady_ || std::memcmp(&euler, &quatOf_, sizeof euler) != 0) {
        quat_ = Transform::eulerToQuat(euler);
        quatOf_ = euler;
        quatReady_ = true;
    }
    hold_.set(transform(), quat_);
}

PUSTOSH_REGISTER {
    reflect::type<HoldWorldRotation>("HoldWorldRotation", "npc").field("euler", &HoldWorldRotation::euler);
}

}  // namespace pustosh
