#pragma once
// A base's soldier spawner. While the player is neither nearer than minspawndistance nor farther
// than maxspawndistance, every starttimebtwspawn seconds it sends one soldier of the faction
// that owns thisbase, unless that faction already fields its cap of live soldiers in the
// scene's NPCRegulator. The ring test of a frame decides the attempt of the next frame.
#include <array>
#include <cstddef>

#include "factions/bases.hpp"
#include "npc/npc_regulator.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

// One owner a spawner can send soldiers for: the base's ownership flag, the live count and
// cap in NPCRegulator, and the soldier templates it draws from.
struct SpawnerFaction {
    bool Bases::*ownershipFlag;
    int NPCRegulator::*count;
    int NPCRegulator::*cap;
    const char* stem;  // template field names: stem + first … stem + (first + templates - 1)
    int first;         // number of the first template field
    int templates;     // how many; the draw is 0 … templates - 1
    size_t offset;     // where its templates start in NPCSpawner::soldiers
};
// In the order the owners are tested.
extern const std::array<SpawnerFaction, 6> kSpawnerFactions;
constexpr size_t kSpawnerTemplates = 28;

class NPCSpawner : public Component {
  public:
    using Obj = Ref<GameObject>;

    // --- fields, in declaration order -------------------------------------------------
    // npc0 … npc3 (Military), npccs1 … npccs6, npcban1 … npcban2, npcfree1 … npcfree7,
    // npcduty1 … npcduty5, npcmercs1 … npcmercs4.
    std::array<TemplateRef, kSpawnerTemplates> soldiers;
    int spawnint = 0;           // the last template draw
    float timeBtwspawn = 0.0f;  // countdown to the next attempt, seconds
    float starttimebtwspawn = 30.0f;
    Obj spawnpoint;
    Obj thisbase;  // the base whose Bases ownership flags decide the faction
    int minspawndistance = 30, maxspawndistance = 150;
    Obj player;                 // found at creation (tag "Player")
    Obj npcregulator;           // found at creation (tag "NPCRegulator")
    bool isplayernear = false;  // the player is outside the ring

    // --- hooks --------------------------------------------------------------------------
    // Creation step: finds the player and the regulator.
    void start() override;
    // Each frame: the cooldown, an attempt when it has run out with the player in the ring
    // (as last measured), then the ring test for the next frame.
    void update(float dt) override;

    // --- operations ---------------------------------------------------------------------
    // Restarts the cooldown and sends one soldier of the first owner of the base that is below
    // its cap; nothing when the base is neutral, every owner is at its cap, or a reference
    // or template is missing.
    void Spawn();
};

}  // namespace pustosh
