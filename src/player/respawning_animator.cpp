/*
 * Turns three animation callbacks into changes of the animator's two bool parameters: isopened
 * goes on first, iswannaclose joins it, and Close drops both and deactivates the screen object.
 */
#include "player/respawning_animator.hpp"

#include "platform/anim/animator.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

namespace {
// An animator reference that resolves to null is skipped, so Close can still hide the screen
// without one.
void setParam(const Ref<Animator>& a, std::string_view name, bool value) {
    if (Animator* an = a.get()) an->setBool(name, value);
}
}  // namespace

void RespawningAnimator::Next() {
    setParam(anim, "isopened", true);
}

void RespawningAnimator::Nexttwo() {
    setParam(anim, "iswannaclose", true);
}

void RespawningAnimator::Close() {
    setParam(anim, "isopened", false);
    setParam(anim, "iswannaclose", false);
    if (GameObject* s = deadrespawning.get()) s->setActive(false);
}

PUSTOSH_REGISTER {
    reflect::type<RespawningAnimator>("RespawningAnimator", "player")
        .field("deadrespawning", &RespawningAnimator::deadrespawning)
        .field("anim", &RespawningAnimator::anim)
        .op("Next", &RespawningAnimator::Next)
        .op("Nexttwo", &RespawningAnimator::Nexttwo)
        .op("Close", &RespawningAnimator::Close);
}

}  // namespace pustosh
