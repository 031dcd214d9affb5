#include "platform/anim/animation_system.hpp"

namespace pustosh {

void AnimationSystem::advance(float) {}

}  // namespace pustosh
