#pragma once
// A mutant lair: while the player is more than 50 and less than 100 units away it creates a
// zombie or, one time in four, a boar at its spawn point every starttimebtwspawn seconds. Out
// of the ring the cooldown runs out and holds, so the first frame in the ring spawns at once.
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class MonstersSpawner : public Component {
  public:
    static constexpr float kNear = 50.0f, kFar = 100.0f;

    TemplateRef zombie, kaban;
    Ref<GameObject> spawnpoint;
    int spawnint = 0;  // the last draw, 0 … 3 (3: a boar)
    float timeBtwspawn = 0.0f;
    float starttimebtwspawn = 30.0f;
    Ref<GameObject> player;  // found at creation (tag "Player")

    // Creation step: finds the player.
    void start() override;
    // Each frame: a spawn when the player is in the ring and the cooldown has run out, then
    // the cooldown (also in the frame of a spawn).
    void update(float dt) override;
};

}  // namespace pustosh
