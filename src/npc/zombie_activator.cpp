/*
 * Turns trigger events from the player's collider into switching one referenced object on or off,
 * keeping no state of its own between events.
 */
#include "npc/zombie_activator.hpp"

#include "npc/mutant.hpp"
#include "npc/sides.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

namespace {
bool isPlayer(const Collider& c) {
    return c.gameObject().tagId() == NpcTags::get().player;
}
}  // namespace

void ZombieActivator::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (GameObject* c = child.get()) c->setActive(true);
}

void ZombieActivator::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    const GameObject* holder = check.get();
    const ZombieCheck* z = holder ? holder->getComponent<ZombieCheck>() : nullptr;
    // The flag is read only at the moment of exit. With no check object, or one without a
    // ZombieCheck, z is null and the exit alone switches the group off.
    if (z && z->isplayernear) return;
    if (GameObject* c = child.get()) c->setActive(false);
}

PUSTOSH_REGISTER {
    reflect::type<ZombieActivator>("ZombieActivator", "npc")
        .field("child", &ZombieActivator::child)
        .field("check", &ZombieActivator::check);
}

}  // namespace pustosh
