#include "npc/hold_world_rotation.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void HoldWorldRotation::start() {
    transform().setEulerAngles(euler);
}
void HoldWorldRotation::update(float) {
    transform().setEulerAngles(euler);
}

PUSTOSH_REGISTER {
    reflect::type<HoldWorldRotation>("HoldWorldRotation", "npc").field("euler", &HoldWorldRotation::euler);
}

}  // namespace pustosh
