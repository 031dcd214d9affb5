/*
 * Sends soldiers from a base while the player is within a ring around the spawner. The update
 * counts down, calls Spawn when the time is up, and then measures the ring for the next frame.
 * Spawn walks the table of owners, which ties a base's ownership flag to a count, a cap and a run
 * of template slots. The registration builds its field names from the same table, so names and
 * slots agree.
 */
#include "npc/npc_spawner.hpp"

#include <glm/glm.hpp>
#include <string>

#include "npc/sides.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

using B = Bases;
using R = NPCRegulator;

// Template fields are declared Military, Dorod Ere, Bandit, Freedom, Duty, Merc; the owners are
// tested Military, Bandit, Dorod Ere, Freedom, Duty, Merc.
const std::array<SpawnerFaction, 6> kSpawnerFactions = {{
    {&B::militaryachivb, &R::military, &R::militaryogr, "npc", 0, 4, 0},
    {&B::banditachivb, &R::bandits, &R::banditsogr, "npcban", 1, 2, 10},
    {&B::csachivb, &R::cs, &R::csogr, "npccs", 1, 6, 4},
    {&B::freeachivb, &R::freedom, &R::freedomogr, "npcfree", 1, 7, 12},
    {&B::dutyachivb, &R::duty, &R::dutyogr, "npcduty", 1, 5, 19},
    {&B::mercachivb, &R::mercs, &R::mercsogr, "npcmercs", 1, 4, 24},
}};

namespace {
// The owners in the order their template fields are declared.
constexpr size_t kDeclarationOrder[] = {0, 2, 1, 3, 4, 5};

// Leaves z out, so a difference in depth does not move the player out of the ring.
float distanceXY(const GameObject& a, const GameObject& b) {
    return glm::length(glm::vec2(a.transform().position()) - glm::vec2(b.transform().position()));
}
}  // namespace

void NPCSpawner::start() {
    const NpcTags& tags = NpcTags::get();
    player = Obj(scene().findWithTag(tags.player));
    npcregulator = Obj(scene().findWithTag(tags.regulator));
}

void NPCSpawner::update(float dt) {
    // 1-2.
    if (timeBtwspawn > 0.0f) timeBtwspawn -= dt;
    // The flag is true when the player is outside the ring, so its negation allows the attempt.
    // Out of the ring the countdown stays run out, and the attempt comes on the first frame after
    // the player is measured inside.
    if (timeBtwspawn <= 0.0f && !isplayernear) Spawn();
    // 3. The ring test, read by the next frame's attempt.
    if (const GameObject* p = player.get()) {
        const float d = distanceXY(*p, gameObject());
        // With the defaults 30 and 150, a distance of 20 or 200 sets the flag, while exactly 30 or
        // 150 still counts as inside. Without a player the flag keeps its last value.
        isplayernear = d < static_cast<float>(minspawndistance) || d > static_cast<float>(maxspawndistance);
    }
}

void NPCSpawner::Spawn() {
    // Restarted before the checks, so an attempt that sends nobody also waits the full period.
    timeBtwspawn = starttimebtwspawn;
    const Bases* base = thisbase ? thisbase->getComponent<Bases>() : nullptr;
    NPCRegulator* reg = npcregulator ? npcregulator->getComponent<NPCRegulator>() : nullptr;
    if (!base || !reg) return;
    for (const SpawnerFaction& f : kSpawnerFactions) {
        // An owner at its cap is passed over in favour of the next one. A cap of 0 stops a faction
        // whose count is 0.
        if (!(base->*f.ownershipFlag) || reg->*f.count >= reg->*f.cap) continue;
        spawnint = engine().random().range(0, f.templates - 1);
        // For Duty the offset is 19, so a draw of 3 takes slot 22, which is the field "npcduty4".
        const TemplateRef& t = soldiers[f.offset + static_cast<size_t>(spawnint)];
        const GameObject* at = spawnpoint.get();
        // A missing template or point ends the whole attempt; later owners are not tried.
        if (!t || !at) return;
        scene().instantiate(*t, at->transform().position(), transform().rotation());
        reg->*f.count += 1;
        return;
    }
}

PUSTOSH_REGISTER {
    auto t = reflect::type<NPCSpawner>("NPCSpawner", "npc");
    for (size_t owner : kDeclarationOrder) {
        const SpawnerFaction& f = kSpawnerFactions[owner];
        for (int i = 0; i < f.templates; ++i) {
            const size_t slot = f.offset + static_cast<size_t>(i);
            t.property<TemplateRef>(
                f.stem + std::to_string(f.first + i),
                [slot](const NPCSpawner& s) { return s.soldiers[slot]; },
                [slot](NPCSpawner& s, const TemplateRef& v) { s.soldiers[slot] = v; });
        }
    }
    t.field("spawnint", &NPCSpawner::spawnint)
        .field("timeBtwspawn", &NPCSpawner::timeBtwspawn)
        .field("starttimebtwspawn", &NPCSpawner::starttimebtwspawn)
        .field("spawnpoint", &NPCSpawner::spawnpoint)
        .field("thisbase", &NPCSpawner::thisbase)
        .field("minspawndistance", &NPCSpawner::minspawndistance)
        .field("maxspawndistance", &NPCSpawner::maxspawndistance)
        .field("player", &NPCSpawner::player)
        .field("npcregulator", &NPCSpawner::npcregulator)
        .field("isplayernear", &NPCSpawner::isplayernear)
        .op("Spawn", &NPCSpawner::Spawn);
}

}  // namespace pustosh
