#pragma once
// The firearm every soldier carries. The soldier decides when to aim and when to pull the
// trigger; the gun turns and mirrors itself toward a point, and each Shot either fires (a
// projectile, a muzzle flash and a sound, then the cooldown) or counts the cooldown down by the
// time of the frame (or physics step) it was asked in. Nobody asking means no cooling.
#include <array>

#include <glm/glm.hpp>

#include "npc/nearest.hpp"
#include "npc/sides.hpp"
#include "npc/steady_transform.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

class AudioSource;

class EnemyAK : public Component {
  public:
    // Scene values (registered in the data's order: offset, bullet, shotPoint, akshot,
    // fireballPoint, fireball, timeBtwShots, startTimeBtwShots). The countdown comes first: the aim
    // areas count it down once per contact per step, and nothing else of the gun is read then.
    float timeBtwShots = 0.0f;       // countdown to the next possible shot
    float startTimeBtwShots = 0.3f;  // cooldown after each shot
    float offset = -90.0f;  // degrees added to the aim angle; the soldier sets -80 or -100 by its facing
    TemplateRef bullet;
    Ref<GameObject> shotPoint;
    Ref<AudioSource> akshot;
    Ref<GameObject> fireballPoint;
    TemplateRef fireball;
    // Nearest object of each side (Side order), refreshed each frame.
    std::array<Nearest, kSideCount> closest;
    Ref<GameObject> pravo, levo;  // points right and left of the soldier, aimed at while walking
    float razmer = 1.0f;          // magnitude of the gun's scale

    // Each frame: the seven nearest objects, Military, CS, Freedom, Duty, Bandit, Mutant, Merc.
    void update(float dt) override;

    GameObject* FindClosest(Side s);
    // Aim at the scene object tagged "Player".
    void EnemyCel();
    // Aim at the held nearest object of a side; nothing when there is none (or it is gone).
    void EnemyCelSide(Side s);
    void Pravo();
    void Levo();
    // Aim at a world point: turn about z to the angle plus offset, mirror x for the left half.
    void aimAt(const glm::vec3& p);

    // Fire or cool down by the time of the current frame.
    void Shot();
    // Fire or cool down by `elapsed` seconds (the physics step, for the trigger components).
    void shoot(float elapsed);

    // While held, an aim is noted and written only when a shot fires or at releaseAims, so of a
    // run of aims with nothing but cooling shots between them only the last one turns the gun.
    // For the one holding them: nothing may read the gun's placement or that of anything under it
    // meanwhile, and its parent may not turn. An aim that could leave the gun unplaced (not finite)
    // is written at once and ends the hold.
    void holdAims();
    void releaseAims();

  private:
    SteadyRotation aim_;  // a gun held the same way frame after frame is not turned again
    bool aimReady_ = false;
    float aimAngle_ = 0.0f;  // the angle about z that aimRotation_ was made from
    glm::quat aimRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The aim noted while held: the gun's place, the point and the offset when it was asked.
    bool holding_ = false, holdChecked_ = false, held_ = false;
    float heldOffset_ = 0.0f;
    glm::vec3 heldFrom_{0.0f}, heldAt_{0.0f};
    void aimFrom(const glm::vec3& g, const glm::vec3& p, float offset);
    bool mayHold() const;
    void writeHeldAim();
};

}  // namespace pustosh
