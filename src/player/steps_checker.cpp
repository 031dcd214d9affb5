/*
 * Filters trigger entries by tag and plays the sound on entry alone, so staying on the ground adds
 * no further steps.
 */
#include "player/steps_checker.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"

namespace pustosh {

void StepsChecker::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Zemlya")) return;
    if (AudioSource* s = step.get()) s->play();
}

PUSTOSH_REGISTER {
    reflect::type<StepsChecker>("StepsChecker", "player").field("step", &StepsChecker::step);
}

}  // namespace pustosh
