#include "platform/physics/physics_world.hpp"

namespace pustosh {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::beginShutdown() { shuttingDown_ = true; }

}  // namespace pustosh
