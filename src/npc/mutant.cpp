/*
 * Runs three kinds of mutant with one body class: kMutantKinds gives each kind its numbers, damage
 * column and rules, and update branches on the rules. Each frame a body moves, sets its state
 * flags by the distance to the player, turns or goes back, then handles its own death and the
 * player's. Contacts feed this from outside update: rounds lower health, and the bite area calls
 * Attack and Stop. Mertv, reached as a registered operation, gives the credit and schedules
 * DeleteBody.
 */
#include "npc/mutant.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "npc/own_kills.hpp"
#include "npc/markers.hpp"
#include "npc/nearest.hpp"
#include "npc/sides.hpp"
#include "platform/anim/animator.hpp"
#include "platform/scene/engine.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "player/player.hpp"
#include "progression/booster.hpp"
#include "progression/kill_dispatch.hpp"
#include "state/player_dispatch.hpp"
#include "weapons/projectile.hpp"
#include "weapons/hit_feedback.hpp"

namespace pustosh {

using R = MutantRules;

// clang-format off
const MutantKind kMutantKinds[3] = {
    //  class       bite area    rules           col hit area             walk  bite  exp    counter                      puzir  dead   attacks ccoll  facing
    {"Kaban",    "KabanKus",  R::Boar,        0, "BoxCollider2D",     8.0f, 0.3f, 2, 4, &KillDispatch::boars,        false, true,  false, false, true},
    {"krovosos", "SuckerKus", R::Bloodsucker, 1, "CapsuleCollider2D", 13.0f, 0.4f, 4, 8, &KillDispatch::bloodsuckers, true,  true,  true,  false, true},
    {"Mutant",   "ZombieKus", R::Zombie,      2, "CapsuleCollider2D", 4.0f, 0.2f, 1, 2, &KillDispatch::zombies,      false, false, false, true,  false},
};
// clang-format on

const MutantKind* findMutantKind(std::string_view className) {
    for (const MutantKind& k : kMutantKinds)
        if (className == k.className) return &k;
    return nullptr;
}

namespace {

constexpr float kCreditDistance = 50.0f;
constexpr float kBodyRemovalDelay = 5.0f;

struct CalibreRow {
    const char* tag;
    std::array<int, 3> damage;  // boar, bloodsucker, zombie
};
constexpr CalibreRow kCalibres[] = {
    {"9bullet", {35, 35, 35}},       {"12bullet", {70, 100, 70}},   {"545bullet", {40, 40, 40}},
    {"556bullet", {45, 45, 45}},     {"762bullet", {100, 100, 100}}, {"762bbbullet", {420, 420, 420}},
    {"939bullet", {50, 50, 50}},     {"gaussbullet", {1200, 1200, 420}},
};

// An empty reference is skipped, which lets die call this again every frame.
void removeObject(Scene& scene, Ref<GameObject>& o) {
    if (GameObject* g = o.get()) scene.destroy(g);
}

bool isPlayer(const Collider& c) { return c.gameObject().tagId() == NpcTags::get().player; }

}  // namespace

// Looks the tag up among the calibres, whose names are turned into tag ids once, at the first
// call. Zero means the tag is no calibre, and the caller relies on that to ignore other contacts.
// The column must be 0 to 2: "12bullet" gives 100 in column 1 and 70 in the other two.
int mutantCalibreDamage(int tagId, int column) {
    static const auto ids = [] {
        std::array<int, std::size(kCalibres)> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = TagTable::instance().intern(kCalibres[i].tag);
        return out;
    }();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == tagId) return kCalibres[i].damage[static_cast<size_t>(column)];
    return 0;
}

// --- creation ------------------------------------------------------------------------------

MutantBody::MutantBody(const MutantKind& kind) : speed(kind.walkSpeed), kind_(&kind) {}

void MutantBody::start() {
    const NpcTags& tags = NpcTags::get();
    GameObject* p = scene().findWithTag(tags.player);
    player = Obj(p);
    player_ = Ref<Player>(p ? p->getComponent<Player>() : nullptr);
    // The collider type is a name from the kind's table, so the component comes back untyped and
    // is kept only if it really is a Collider. With no match the value set in the scene stays.
    if (auto* c = dynamic_cast<Collider*>(gameObject().getComponent(kind_->colliderType))) collider = Ref<Collider>(c);
    if (kind_->hasSecondCollider)
        if (auto* c = gameObject().getComponent<CircleCollider2D>()) ccollider = Ref<Collider>(c);
    if (auto* a = gameObject().getComponent<Animator>()) anim = Ref<Animator>(a);
    if (kind_->hasFacing) {
        attackpoint = Obj(scene().findWithTag(tags.attackpoint));
        attackpointsecond = Obj(scene().findWithTag(tags.attackpointsecond));
    }
    isDead_ = Ref<IsDead>(gameObject().getComponent<IsDead>());
    angry = false;
}

bool MutantBody::playerAlive() const {
    const Player* pc = player_.get();
    return pc && pc->Healthfill > 0.0f;
}

// Not the opposite of playerAlive: without a Player component both are false, so neither the
// living nor the dead player's branches run.
bool MutantBody::playerDead() const {
    const Player* pc = player_.get();
    return pc && pc->Healthfill <= 0.0f;
}

float MutantBody::playerDistance() const {
    const GameObject* p = player.get();
    // Infinity fails every "closer than" test. A "farther than" test would pass, so update also
    // asks hasPlayer there.
    if (!p) return std::numeric_limits<float>::infinity();
    return planarDistance(transform().position(), p->transform().position());
}

// --- each frame ---------------------------------------------------------------------------

void MutantBody::update(float dt) {
    const R rules = kind_->rules;
    const bool hasPlayer = player.get() != nullptr;
    // Bloodsucker 1: while the player is dead, run to the attack point on the facing side.
    if (rules == R::Bloodsucker && playerDead() && health > 0) runToAttackPoint(dt);
    // Chase: straight at the player, at any distance (the bloodsucker only while the player lives).
    if (health > 0 && (rules != R::Bloodsucker || playerAlive())) moveToward(player.get(), dt);
    // Looks at the flag left by the previous frame; the check below may clear chill again in this
    // one.
    if (!angry) chill = true;
    if (hasPlayer && playerDistance() < stoppingDistance && playerAlive() && health > 0) {
        chill = false;
        angry = true;
        goBack = false;
    }
    // At exactly stoppingDistance neither this nor the check above holds, so angry and goBack keep
    // their earlier values.
    const bool beyond = hasPlayer && playerDistance() > stoppingDistance;
    if (beyond) {
        angry = false;
        goBack = true;
    }
    switch (rules) {
        case R::Zombie:
            if (playerAlive() && angry)
                Angry();
            else if (goBack)
                GoBack(dt);
            break;
        case R::Boar:
            if (angry)
                Angry();
            else if (goBack)
                GoBack(dt);
            break;
        case R::Bloodsucker:
            // With the player dead the facing is left alone, so pravo and levo still hold the last
            // side seen, which runToAttackPoint uses to choose its point.
            if (!beyond && angry && playerAlive()) Angry();
            if (goBack) GoBack(dt);
            break;
    }
    // Death, every frame while the health is gone.
    if (health <= 0) die();
    // The player's death.
    if (rules == R::Zombie) {
        if (playerDead()) {
            angry = false;
            goBack = true;
            Stop();
        }
    } else if (rules == R::Boar && playerDead() && health > 0) {
        // A boar that is still angry has just been through Angry, which treats a dead player as
        // not on the right: levo is set and the run goes to attackpointsecond.
        runToAttackPoint(dt);
    }
}

void MutantBody::moveToward(const GameObject* target, float dt) {
    if (!target) return;
    const glm::vec3 from = transform().position();
    const glm::vec2 to(target->transform().position());
    const glm::vec2 delta = to - glm::vec2(from);
    const float step = speed * dt;
    const float len = glm::length(delta);
    // The last step lands on the target instead of passing it, and this also avoids dividing by a
    // zero length. At speed 8 and a frame of 0.5 the step is 4: a target 10 away is approached by
    // 4, one 3 away is reached.
    const glm::vec2 next = len <= step ? to : glm::vec2(from) + delta / len * step;
    transform().setPosition({next.x, next.y, 0.0f});
}

void MutantBody::runToAttackPoint(float dt) {
    // Attack or GoBack may have left the speed at zero, so it is restored before the move. Stop
    // afterwards clears the attack animation as well.
    speed = kind_->walkSpeed;
    if (pravo)
        moveToward(attackpoint.get(), dt);
    else if (levo)
        moveToward(attackpointsecond.get(), dt);
    Stop();
}

// Called every frame while health is gone, so each step here must bear repeating. Experience and
// kill counts belong in Mertv; here they would be added again each frame.
void MutantBody::die() {
    speed = 0.0f;
    chill = angry = goBack = false;
    if (Animator* a = anim.get()) a->setBool(dead_, true);
    removeObject(scene(), kus);
    if (kind_->hasDeadSound) removeObject(scene(), sound);  // the kinds with a death sound fall silent at once
    if (Collider* c = collider.get()) c->setEnabled(false);
    if (Collider* c = ccollider.get()) c->setEnabled(false);
    if (IsDead* body = isDead_.get()) body->dead = true;
}

// --- operations ---------------------------------------------------------------------------

void MutantBody::setAttack(bool on) {
    if (Animator* a = anim.get()) a->setBool(attack_, on);
}

// Zero speed is what holds the mutant in place while it bites: update still calls moveToward, but
// with a step of zero. Stop undoes both changes.
void MutantBody::Attack() {
    setAttack(true);
    speed = 0.0f;
}

void MutantBody::Stop() {
    setAttack(false);
    speed = kind_->walkSpeed;
}

void MutantBody::Angry() {
    const GameObject* p = player.get();
    // The side is judged from transpos when it is set, otherwise from the body's own position.
    const GameObject* ref = transpos.get() ? transpos.get() : &gameObject();
    // Equal x counts as left, and so does a missing or dead player or a body without health.
    const bool right = p && playerAlive() && p->transform().position().x > ref->transform().position().x && health > 0;
    static const glm::quat kFacingRight = Transform::eulerToQuat({0.0f, 180.0f, 0.0f});
    static const glm::quat kFacingLeft = Transform::eulerToQuat({0.0f, 0.0f, 0.0f});
    facing_.set(transform(), right ? kFacingRight : kFacingLeft);
    if (kind_->hasFacing) {
        // Kept for runToAttackPoint, which still needs a side once the player is dead.
        pravo = right;
        levo = !right;
    }
}

// The bloodsucker's zero speed outlasts this call and also stops its chase, until Stop or
// runToAttackPoint sets the walk speed again.
void MutantBody::GoBack(float dt) {
    // The bloodsucker stands still instead: its move home covers no distance.
    if (kind_->rules == R::Bloodsucker) speed = 0.0f;
    moveToward(point.get(), dt);
}

void MutantBody::Damage() {
    if (Player* pc = player_.get()) {
        // Taken before the bite so that only the bite which crosses zero is reported as the fatal
        // one. From 0.5, a boar's 0.3 leaves 0.2 and reports false, the next leaves -0.1 and
        // reports true, and later ones report false.
        const bool alive = pc->Healthfill > 0.0f;
        pc->Healthfill -= kind_->biteDamage;
        pc->hurtBy(gameObject(), alive && pc->Healthfill <= 0.0f);
    }
}

void MutantBody::DeadSound() {
    if (kind_->hasDeadSound) {
        if (AudioSource* s = dead.get()) s->play();
    } else {
        // Kinds without a death sound lose their sound object here; for the others die has already
        // removed it.
        removeObject(scene(), sound);
    }
}

void MutantBody::AttackSound() {
    if (AudioSource* s = attacks.get()) s->play();
}

void MutantBody::Mertv() {
    invoke("DeleteBody", kBodyRemovalDelay);
    // Credit depends on the player being closer than 50 units, whoever fired. A boar gives 2
    // experience, or 4 with the booster, and adds one to its kind's counter.
    if (player.get() && playerDistance() < kCreditDistance) {
        const int gained = Booster::expbooster ? kind_->boostedExp : kind_->exp;
        PlayerDispatch::exp += gained;
        *kind_->killCounter += 1;
        // The player's own tally does depend on the last round that hit. It gets zero enemy kills,
        // so a mutant adds only experience there.
        OwnKills::credit(lastHitByPlayer_, gained, 0);
    }
}

void MutantBody::DeleteBody() {
    // The osnova object is a separate reference and goes first, while this component can still be
    // used to reach it.
    removeObject(scene(), osnova);
    scene().destroy(&gameObject());
}

// --- contacts -----------------------------------------------------------------------------

void MutantBody::onTriggerEnter(Collider& other) {
    const int tag = other.gameObject().tagId();
    if (const int damage = mutantCalibreDamage(tag, kind_->damageColumn)) {
        // Noted before the subtraction so that one round alone is reported as the killing one. A
        // bloodsucker with 250 health hit by three "12bullet" rounds goes to 150, 50 and -50, and
        // only the third reports it.
        const bool alive = health > 0;
        health -= damage;
        lastHitByPlayer_ = firedByPlayer(other.gameObject());
        feedback::roundHit(gameObject(), other.gameObject(), feedback::Blood::Mutant, alive && health <= 0);
    }
    // Sets health directly, without touching lastHitByPlayer_, so the credit still follows the
    // last round that hit. The next update sees the zero and calls die.
    if (kind_->puzirKills && tag == NpcTags::get().puzir) health = 0;
}

MutantBody* MutantBite::body() {
    GameObject* z = zombie.get();
    if (!z) return nullptr;
    // The body found is kept, and looked up again when it is gone or zombie now refers to another
    // object. The lookup goes by the kind's class name because all three kinds share one C++ type;
    // a zombie object of another kind gives null.
    if (!body_ || &body_->gameObject() != z)
        body_ = Ref<MutantBody>(dynamic_cast<MutantBody*>(z->getComponent(kind_->className)));
    return body_.get();
}

void MutantBite::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (MutantBody* b = body()) b->Attack();
}

void MutantBite::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    // Leaving the area restores the walk speed that Attack took away, so the chase goes on in the
    // next update.
    if (MutantBody* b = body()) b->Stop();
}

void ZombieCheck::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) isplayernear = true;
}

void ZombieCheck::onTriggerExit(Collider& other) {
    if (isPlayer(other)) isplayernear = false;
}

// --- registration -------------------------------------------------------------------------

#define PUSTOSH_MUTANT_FIELD(f) .field(#f, &MutantBody::f)

// Registers the same two C++ classes once per kind, under that kind's names. The factories keep a
// reference to k, which stays valid because it refers to an element of the static kMutantKinds,
// not to a copy made by the loop.
PUSTOSH_REGISTER {
    for (const MutantKind& k : kMutantKinds) {
        auto t = reflect::type<MutantBody>(k.className, "npc", [&k] { return std::make_unique<MutantBody>(k); });
        t PUSTOSH_MUTANT_FIELD(speed) PUSTOSH_MUTANT_FIELD(health) PUSTOSH_MUTANT_FIELD(point)
            PUSTOSH_MUTANT_FIELD(player) PUSTOSH_MUTANT_FIELD(stoppingDistance) PUSTOSH_MUTANT_FIELD(transpos)
                PUSTOSH_MUTANT_FIELD(anim) PUSTOSH_MUTANT_FIELD(sound) PUSTOSH_MUTANT_FIELD(kus)
                    PUSTOSH_MUTANT_FIELD(osnova);
        // Fields that a kind does not have are left unregistered, so each name offers only what
        // its flags in the table allow.
        if (k.hasDeadSound) t PUSTOSH_MUTANT_FIELD(dead);
        if (k.hasAttackSound) t PUSTOSH_MUTANT_FIELD(attacks);
        t PUSTOSH_MUTANT_FIELD(chill) PUSTOSH_MUTANT_FIELD(angry) PUSTOSH_MUTANT_FIELD(goBack)
            PUSTOSH_MUTANT_FIELD(collider);
        if (k.hasSecondCollider) t PUSTOSH_MUTANT_FIELD(ccollider);
        if (k.hasFacing)
            t PUSTOSH_MUTANT_FIELD(levo) PUSTOSH_MUTANT_FIELD(pravo) PUSTOSH_MUTANT_FIELD(attackpoint)
                PUSTOSH_MUTANT_FIELD(attackpointsecond);
        t.op("Attack", &MutantBody::Attack)
            .op("Stop", &MutantBody::Stop)
            .op("Angry", &MutantBody::Angry)
            .op("GoBack", std::function<void(MutantBody&)>([](MutantBody& m) { m.GoBack(m.engine().lastFrameDt()); }))
            .op("Damage", &MutantBody::Damage)
            .op("DeadSound", &MutantBody::DeadSound)
            .op("Mertv", &MutantBody::Mertv)
            .op("DeleteBody", &MutantBody::DeleteBody);
        if (k.hasAttackSound) t.op("AttackSound", &MutantBody::AttackSound);

        reflect::type<MutantBite>(k.biteAreaName, "npc", [&k] { return std::make_unique<MutantBite>(k); })
            .field("zombie", &MutantBite::zombie);
    }
    reflect::type<ZombieCheck>("ZombieCheck", "npc").field("isplayernear", &ZombieCheck::isplayernear);
}

#undef PUSTOSH_MUTANT_FIELD

}  // namespace pustosh
