/*
 * Creates mutants at a spawn point while the player is within a ring of distances, with a cooldown
 * between them. The player is looked up once in start; update then does nothing but run the
 * cooldown down if that reference is empty.
 */
#include "npc/monsters_spawner.hpp"

#include <glm/glm.hpp>

#include "npc/sides.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void MonstersSpawner::start() {
    player = Ref<GameObject>(scene().findWithTag(NpcTags::get().player));
}

void MonstersSpawner::update(float dt) {
    if (const GameObject* p = player.get()) {
        const float d = glm::length(glm::vec2(p->transform().position()) - glm::vec2(transform().position()));
        // Both limits are exclusive, and the distance ignores z.
        if (d < kFar && d > kNear && timeBtwspawn <= 0.0f) {
            spawnint = engine().random().range(0, 3);
            const TemplateRef& t = spawnint == 3 ? kaban : zombie;
            if (const GameObject* at = spawnpoint.get(); t && at)
                scene().instantiate(*t, at->transform().position(), transform().rotation());
            timeBtwspawn = starttimebtwspawn;
        }
    }
    // This runs after the spawn on purpose of order: a cooldown of 30 with a frame of 0.02 leaves
    // 29.98 at the end of the spawning frame.
    if (timeBtwspawn > 0.0f) timeBtwspawn -= dt;
}

PUSTOSH_REGISTER {
    reflect::type<MonstersSpawner>("MonstersSpawner", "npc")
        .field("zombie", &MonstersSpawner::zombie)
        .field("kaban", &MonstersSpawner::kaban)
        .field("spawnpoint", &MonstersSpawner::spawnpoint)
        .field("spawnint", &MonstersSpawner::spawnint)
        .field("timeBtwspawn", &MonstersSpawner::timeBtwspawn)
        .field("starttimebtwspawn", &MonstersSpawner::starttimebtwspawn)
        .field("player", &MonstersSpawner::player);
}

}  // namespace pustosh
