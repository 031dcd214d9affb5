#pragma once
// A zombie ambush. The player walking into its area raises ten zombies at its ten points at
// once; then its SpawnerReload switches the ambush object off and back on 300 seconds later,
// so it cannot fire again before then. SpawnerReload lives on an object that stays on.
#include <array>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class SpawnerReload : public Component {
  public:
    static constexpr float kReload = 300.0f;

    Ref<GameObject> spawner;  // the object switched off and on

    // Switches `spawner` off and runs RespawnSpawner.
    void Respawn();
    // Schedules Spawner after 300 seconds.
    void RespawnSpawner();
    // Switches `spawner` on.
    void Spawner();
};

class ZombieSpawner : public Component {
  public:
    TemplateRef zombie;
    // pointo, pointt, pointth, poinfo, poinfi, poinsi, poinse, poinei, poinni, pointten
    std::array<Ref<GameObject>, 10> points;
    Ref<GameObject> spawnergo;  // carries the SpawnerReload

    // The player entering the area: ten zombies, then the reload.
    void onTriggerEnter(Collider& other) override;
};

}  // namespace pustosh
