#pragma once
// Trigger areas that make a gun fire while a hostile body stays inside: the eight
// faction-check components (each reacting to its own set of check tags, never to the player)
// and EnemyDistanceAK, which makes the first gun tagged "WeaponEnemy" aim at the player and fire
// while the player stays in its area. None of them aims for the others: the gun keeps the aim
// its soldier last gave it.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class EnemyAK;

// One trigger component class and the tags that make it fire.
struct NpcShotKind {
    const char* className;
    std::array<const char*, 6> tags;  // unused entries are null
};
extern const NpcShotKind kNpcShotKinds[8];

class NpcShot : public Component {
  public:
    explicit NpcShot(const NpcShotKind& kind) : kind_(&kind) {}
    Ref<GameObject> gun;  // the object whose EnemyAK fires

    const NpcShotKind& kind() const { return *kind_; }
    bool firesAt(int tagId) const;
    // At each physics step, for each collider inside the area.
    void onTriggerStay(Collider& other) override;

  private:
    // What a contact reads sits together just after `gun`: the EnemyAK of `gun` (looked up again
    // when `gun` changes), the kind's target tag ids, interned at the first question and kept in
    // the component itself (-1 where the kind has fewer; kNotInterned before the first question),
    // and the token `gun` held when its EnemyAK was looked up.
    static constexpr int kNotInterned = -2;
    Ref<EnemyAK> ak_;
    std::array<int, 6> fires_{kNotInterned, -1, -1, -1, -1, -1};
    const void* gunToken_ = nullptr;
    const NpcShotKind* kind_;
    EnemyAK* gunAK();
};

class EnemyDistanceAK : public Component {
  public:
    // At each physics step while the player stays inside the area.
    void onTriggerStay(Collider& other) override;
};

}  // namespace pustosh
