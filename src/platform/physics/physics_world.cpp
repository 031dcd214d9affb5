#include "platform/physics/physics_world.hpp"

namespace pustosh {

PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}

}  // namespace pustosh
