#pragma once
// Mutants: the boar (Kaban), the bloodsucker (krovosos) and the zombie (Mutant). The three
// classes are this one behaviour, each registered under its own name with its row of
// kMutantKinds: which update rules it follows, its walking speed, bite, damage column, the
// experience and kill counter it credits, and which of the optional fields it has.
//
// A mutant walks straight at the player, turns to face the player when close, bites through a
// separate bite area (KabanKus, SuckerKus, ZombieKus) whose contact starts and stops the attack
// animation, takes damage by the calibre tag of what enters its area, and on death credits a
// player standing near with experience and a kill of its kind.
#include <string_view>

#include "npc/steady_transform.hpp"
#include "platform/anim/animator.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Animator;
class AudioSource;
class Collider;
class IsDead;
class Player;

// The three sets of update rules; they differ in step order and in what follows the player's death.
enum class MutantRules { Zombie, Boar, Bloodsucker };

struct MutantKind {
    const char* className;     // "Kaban", "krovosos", "Mutant"
    const char* biteAreaName;  // "KabanKus", "SuckerKus", "ZombieKus"
    MutantRules rules;
    int damageColumn;         // column of the calibre damage table
    const char* colliderType;  // the hit area found at creation
    float walkSpeed;           // what Stop() sets
    float biteDamage;          // taken from Player.Healthfill by Damage()
    int exp, boostedExp;       // experience for the kill (with the booster)
    int* killCounter;          // KillDispatch counter of the kind
    bool puzirKills;           // the anomaly bubble kills at once
    bool hasDeadSound;         // `dead`: DeadSound plays it (otherwise DeadSound removes `sound`)
    bool hasAttackSound;       // `attacks` and AttackSound()
    bool hasSecondCollider;    // `ccollider`, a circular hit area switched off with `collider`
    bool hasFacing;            // `levo`/`pravo` and the two attack points
};
extern const MutantKind kMutantKinds[3];
const MutantKind* findMutantKind(std::string_view className);

// Damage of a projectile to a mutant of the given damage column by its calibre tag id (0 when
// the tag is not a calibre).
int mutantCalibreDamage(int tagId, int column);

class MutantBody : public Component {
public:
    using Obj = Ref<GameObject>;
    explicit MutantBody(const MutantKind& kind);
    const MutantKind& kind() const { return *kind_; }

    // --- fields -------------------------------------------------------------------------
    float speed;  // world units per second
    int health = 100;
    Obj point;  // home point
    Obj player;
    float stoppingDistance = 6.0f;
    Obj transpos;  // its x against the player's decides the facing; the mutant itself when unset
    Ref<Animator> anim;
    Obj sound;   // carries the living sound
    Obj kus;     // the bite area
    Obj osnova;  // removed together with the body
    Ref<AudioSource> dead;     // boar, bloodsucker: the death sound
    Ref<AudioSource> attacks;  // bloodsucker: the attack sound
    bool chill = false, angry = false, goBack = false;
    Ref<Collider> collider;
    Ref<Collider> ccollider;  // zombie
    bool levo = true, pravo = false;
    Obj attackpoint, attackpointsecond;

    // --- hooks --------------------------------------------------------------------------
    // Creation step: the player, hit areas, controller and attack points.
    void start() override;
    // Each frame: the kind's update rules, in order.
    void update(float dt) override;
    // Damage by calibre (and the bubble for the bloodsucker).
    void onTriggerEnter(Collider& other) override;

    // --- operations ---------------------------------------------------------------------
    void Attack();
    void Stop();
    void Angry();
    void GoBack(float dt);
    void Damage();
    void DeadSound();
    void AttackSound();
    void Mertv();
    void DeleteBody();

private:
    const MutantKind* kind_;
    bool lastHitByPlayer_ = false;  // the last calibre hit came from the player's gun
    Ref<Player> player_;
    Ref<IsDead> isDead_;
    SteadyRotation facing_;  // an angry mutant is turned toward the player every frame
    AnimatorParam attack_{"attack"}, dead_{"isdead"};  // set every frame while it runs or lies dead

    bool playerAlive() const;
    bool playerDead() const;
    float playerDistance() const;  // in x and y; +inf without a player
    void moveToward(const GameObject* target, float dt);
    void runToAttackPoint(float dt);
    void die();
    void setAttack(bool on);
};

// The bite area: drives the attack of the mutant object `zombie` while the player is inside.
class MutantBite : public Component {
public:
    explicit MutantBite(const MutantKind& kind) : kind_(&kind) {}
    Ref<GameObject> zombie;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    const MutantKind* kind_;
    Ref<MutantBody> body_;
    MutantBody* body();
};

// Presence flag of a check area: whether the player is inside.
class ZombieCheck : public Component {
public:
    bool isplayernear = false;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace pustosh
