#pragma once
// The faction soldier. The six soldier classes (EnemyBandits, EnemyClearSky, EnemyDuty,
// EnemyFreedom, EnemyMercs, EnemyMilitary) are this one behaviour, each registered under its
// own name with its row of kSoldierKinds: its side, the membership flag and relation of the
// player it reads, the live count it lowers, the order in which it refreshes and fires at the
// other sides, and the experience it is worth.
//
// A soldier walks to a post or an attack point, fires at every soldier of the other five
// factions and every mutant within stoppingDistance, fires at the player only while the player's
// relation to its faction is negative, takes damage by the calibre tag of what enters its area,
// and on death drops a weapon and an item, lowers its live count and credits a player standing
// near who is not a member.
#include <array>

#include "factions/fractions.hpp"
#include "factions/joinfactions.hpp"
#include "npc/nearest.hpp"
#include "npc/npc_regulator.hpp"
#include "npc/sides.hpp"
#include "npc/steady_transform.hpp"
#include "platform/anim/animator.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "player/late_bound.hpp"

namespace pustosh {

class Animator;
class AudioSource;
class Collider;
class EnemyAK;
class IsDead;
class Player;

struct SoldierKind {
    const char* className;
    Side side;
    bool joinfactions::*membership;
    int Fractions::*relation;
    int NPCRegulator::*liveCount;
    std::array<Side, 6> refreshOrder;
    std::array<Side, 6> targetOrder;
    int exp;         // experience for the kill
    int boostedExp;  // the same while the booster is owned
};
extern const SoldierKind kSoldierKinds[6];
const SoldierKind* findSoldierKind(std::string_view className);

class Soldier : public Component {
  public:
    using Obj = Ref<GameObject>;
    explicit Soldier(const SoldierKind& kind) : kind_(&kind) {}
    const SoldierKind& kind() const { return *kind_; }

    // --- fields ----------------------------------------------------------------------------
    // Memory holds them in two groups: what every frame reads first (with the private state it
    // reads, below), what only a death, a drop or a sound reads after it. The data's order of the
    // fields is the registration's (PUSTOSH_REGISTER in soldier.cpp), not this one.
    int health = 100;
    float speed = 14.0f;
    float stoppingDistance = 30.0f;
    float oldX = 0.0f;
    int deadint = 0;
    int attackint = 0;
    int aimove = 0;
    int attackmoveint = 0;
    bool isfonarikvklyuchen = false;
    bool firstattack = false, secondattack = false, chill = false, angry = false, goBack = false,
         onposition = false;
    bool levo = false, pravo = false;
    bool moveattack = false, movetoposition = false;
    Obj player;
    Obj enemygun;
    Ref<Animator> xodit;
    Ref<Animator> anim;
    Obj fonarik;
    Obj scope, scopeosn;
    Obj attackpoint, attackpointsecond;
    std::array<Nearest, kSideCount> closest;  // by side; the own side is never searched

  private:
    const SoldierKind* kind_;
    bool lastHitByPlayer_ = false;  // the last calibre hit came from the player's gun
    Ref<Player> player_;
    mutable Ref<EnemyAK> gun_;
    mutable const void* gunToken_ = nullptr;  // the token `enemygun` held when gun_ was looked up
    LateBound dayNight_;
    // The walking animator's parameters, set every frame.
    AnimatorParam move_{"move"}, attack_{"attack"}, entering_{"vxodbe"};
    // While update runs, the values its steps leave them at (-1: not set): nothing reads them before
    // the frame's animation pass, so each is set once, at the end of update.
    struct WalkWrites {
        signed char move = -1, attack = -1, entering = -1;
    };
    WalkWrites* walkWrites_ = nullptr;
    SteadyRotation facing_;  // step 14 turns the soldier every frame, mostly the way it already faces
    SteadyPosition place_;   // a soldier at its goal is moved onto it every frame
    std::array<Ref<IsDead>, kSideCount> bodies_;  // IsDead of the nearest object of each side
    Ref<Fractions> relations_;

  public:
    // The rest: read at a death, a drop, a sound or on the way to a post.
    Nearest closestposition;
    Obj friendly;
    Obj globallight;
    Ref<AudioSource> step;
    Ref<Animator> umiraet;
    Obj gunsppoint, sdsppoint;
    int droprandomgun = 0;
    int droprandomitem = 0;
    int attacksound = 0;
    int deathsound = 0;
    std::array<TemplateRef, 5> gundrops;      // gundrop, gun1 … gun4
    std::array<TemplateRef, 5> itemdrops;     // sditem, sditem1 … sditem4
    std::array<Ref<AudioSource>, 5> attacks;  // attack, attack1 … attack4
    std::array<Ref<AudioSource>, 5> deaths;   // death, death1 … death4
    Ref<Collider> collider;

    // --- hooks --------------------------------------------------------------------------
    // Creation step: friendly marker, references, movement mode and attack point draws.
    void start() override;
    // Each frame: the fourteen steps of the soldier's rules, in order.
    void update(float dt) override;
    // Damage by calibre, posts and the anomaly bubble.
    void onTriggerEnter(Collider& other) override;

    // --- operations ---------------------------------------------------------------------
    void Move(float dt);
    void Angry();
    void GoBack();
    void Fonarik();
    GameObject* FindClosest(Side s);
    GameObject* FindClosestPosition();
    void Step();
    void Attack();
    void Mertv();
    void DeleteBody();

    EnemyAK* gun() const;
    bool isMemberOfPlayer() const;

  private:
    Ref<joinfactions> join_;
    Ref<IsDead> isDead_;
    // The dying animator's two falls, set every frame once health is gone.
    AnimatorParam fall_{"umer"}, fallOther_{"umers"};

    // The IsDead of `target`, the nearest object of a side, looked up again only when it changes.
    IsDead* bodyOf(size_t side, GameObject& target);
    // Sets a parameter of the walking animator (at once, or at the end of update while it runs).
    void setWalk(AnimatorParam& param, bool value);
    void steps(float dt);  // the fourteen steps of update
    float playerDistance() const;  // in x and y; +inf without a player
    void moveToward(GameObject* target, float dt);
    bool night() const;
};

// Damage of a projectile by its calibre tag id, or 0 when the tag is not a calibre.
int calibreDamage(int tagId);

}  // namespace pustosh
