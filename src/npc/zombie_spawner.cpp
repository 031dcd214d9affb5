/*
 * Turns a player's entry into a trigger area into a batch of spawned templates, then hands over to
 * a timed off-and-on cycle that runs from Respawn through RespawnSpawner to Spawner.
 */
#include "npc/zombie_spawner.hpp"

#include <string>

#include "npc/sides.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

namespace {
// Position here is the index into points: "poinfo", at 3, reads and writes points[3].
constexpr const char* kPointNames[10] = {"pointo", "pointt", "pointth", "poinfo", "poinfi",
                                         "poinsi", "poinse", "poinei",  "poinni", "pointten"};
}

void SpawnerReload::Respawn() {
    // An empty reference skips only the switch-off; the timer below still starts.
    if (GameObject* s = spawner.get()) s->setActive(false);
    RespawnSpawner();
}

void SpawnerReload::RespawnSpawner() {
    // The method is named by a string, so renaming it compiles without updating this call.
    invoke("Spawner", kReload);
}

void SpawnerReload::Spawner() {
    if (GameObject* s = spawner.get()) s->setActive(true);
}

void ZombieSpawner::onTriggerEnter(Collider& other) {
    if (other.gameObject().tagId() != NpcTags::get().player) return;
    const glm::quat rotation = transform().rotation();
    // Empty points are skipped, so eight set points give eight zombies, all with this object's
    // rotation rather than their point's.
    for (const Ref<GameObject>& p : points)
        if (const GameObject* at = p.get(); at && zombie)
            scene().instantiate(*zombie, at->transform().position(), rotation);
    if (GameObject* go = spawnergo.get())
        if (auto* reload = go->getComponent<SpawnerReload>()) reload->Respawn();
}

// The point accessors capture i by value, so each keeps its own index after the loop ends.
PUSTOSH_REGISTER {
    reflect::type<SpawnerReload>("SpawnerReload", "npc")
        .field("spawner", &SpawnerReload::spawner)
        .op("Respawn", &SpawnerReload::Respawn)
        .op("RespawnSpawner", &SpawnerReload::RespawnSpawner)
        .op("Spawner", &SpawnerReload::Spawner);
    auto t = reflect::type<ZombieSpawner>("ZombieSpawner", "npc");
    t.field("zombie", &ZombieSpawner::zombie);
    for (size_t i = 0; i < 10; ++i)
        t.property<Ref<GameObject>>(
            kPointNames[i], [i](const ZombieSpawner& z) { return z.points[i]; },
            [i](ZombieSpawner& z, const Ref<GameObject>& o) { z.points[i] = o; });
    t.field("spawnergo", &ZombieSpawner::spawnergo);
}

}  // namespace pustosh
