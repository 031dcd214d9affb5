#pragma once
// Keeps a group of mutants switched on while the player is around: the player entering the
// activator's area switches the group on; the player leaving it switches the group off unless
// the player is still inside the check area (a ZombieCheck), which may reach farther.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class ZombieActivator : public Component {
  public:
    Ref<GameObject> child;  // the mutant group
    Ref<GameObject> check;  // carries the ZombieCheck

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace pustosh
