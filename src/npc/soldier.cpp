/*
 * Runs a faction soldier, with one row of kSoldierKinds per faction for what differs. Creation
 * finds the player and the soldier's own parts and draws how it will move. Each frame then runs
 * numbered steps that find the nearest of each other side, walk, aim and fire, and handle death
 * and facing. Contacts mostly just change health or stop the walk, and the next frame's steps act
 * on that. Mertv deals with what a death leaves behind: sound, drops, the faction's count and the
 * player's credit.
 */
#include "npc/soldier.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "npc/enemy_ak.hpp"
#include "npc/own_kills.hpp"
#include "npc/markers.hpp"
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

using S = Side;

// Each row lists the six sides other than its own twice, in two orders. Both lists need the same
// sides, because a soldier fires only at what the refresh step has stored for a side.
const SoldierKind kSoldierKinds[6] = {
    {"EnemyBandits",
     S::Bandit,
     &joinfactions::banb,
     &Fractions::bandits,
     &NPCRegulator::bandits,
     {S::CS, S::Freedom, S::Duty, S::Merc, S::Mutant, S::Military},
     {S::CS, S::Mutant, S::Merc, S::Freedom, S::Duty, S::Military},
     1,
     2},
    {"EnemyClearSky",
     S::CS,
     &joinfactions::csb,
     &Fractions::clearsky,
     &NPCRegulator::cs,
     {S::Merc, S::Freedom, S::Duty, S::Bandit, S::Mutant, S::Military},
     {S::Merc, S::Mutant, S::Bandit, S::Freedom, S::Duty, S::Military},
     1,
     2},
    {"EnemyDuty",
     S::Duty,
     &joinfactions::dutyb,
     &Fractions::duty,
     &NPCRegulator::duty,
     {S::CS, S::Freedom, S::Merc, S::Bandit, S::Mutant, S::Military},
     {S::CS, S::Mutant, S::Bandit, S::Freedom, S::Merc, S::Military},
     1,
     2},
    {"EnemyFreedom",
     S::Freedom,
     &joinfactions::freeb,
     &Fractions::freedom,
     &NPCRegulator::freedom,
     {S::CS, S::Merc, S::Duty, S::Bandit, S::Mutant, S::Military},
     {S::CS, S::Mutant, S::Bandit, S::Merc, S::Duty, S::Military},
     1,
     2},
    {"EnemyMercs",
     S::Merc,
     &joinfactions::mercsb,
     &Fractions::mercs,
     &NPCRegulator::mercs,
     {S::CS, S::Freedom, S::Duty, S::Bandit, S::Mutant, S::Military},
     {S::CS, S::Mutant, S::Bandit, S::Freedom, S::Duty, S::Military},
     2,
     4},
    {"EnemyMilitary",
     S::Military,
     &joinfactions::militaryb,
     &Fractions::military,
     &NPCRegulator::military,
     {S::CS, S::Freedom, S::Duty, S::Bandit, S::Mutant, S::Merc},
     {S::CS, S::Mutant, S::Bandit, S::Freedom, S::Duty, S::Merc},
     1,
     2},
};

// The result points into the static table, so it stays valid for the whole run; an unknown name
// gives null.
const SoldierKind* findSoldierKind(std::string_view className) {
    for (const SoldierKind& k : kSoldierKinds)
        if (className == k.className) return &k;
    return nullptr;
}

namespace {

constexpr float kWalkSpeed = 14.0f;
// Farther than this from the player, a soldier loses all its health.
constexpr float kCullDistance = 1500.0f;
constexpr float kAnimationDistance = 70.0f;
constexpr float kCreditDistance = 50.0f;
// Seconds between Mertv and the removal of the body.
constexpr float kBodyRemovalDelay = 5.0f;

struct CalibreDamage {
    const char* tag;
    int damage;
};
constexpr CalibreDamage kCalibreDamage[] = {
    {"9bullet", 35},    {"12bullet", 120},    {"545bullet", 40}, {"556bullet", 45},
    {"762bullet", 100}, {"762bbbullet", 420}, {"939bullet", 50}, {"gaussbullet", 420},
};

// This helper and the two below skip a reference that yields no object, so their callers need no
// check.
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setParam(const Ref<Animator>& a, AnimatorParam& param, bool value) {
    if (Animator* an = a.get()) an->setBool(param, value);
}

void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

}  // namespace

// The result 0 doubles as "not a calibre", and the contact code relies on that, so no row may have
// a damage of 0. As an example, "545bullet" gives 40, which takes a health of 100 to 60, 20 and
// then -20.
int calibreDamage(int tagId) {
    static const auto ids = [] {
        std::array<int, std::size(kCalibreDamage)> out{};
        // The ids keep the order of the table, so an index found among them also picks the damage.
        for (size_t i = 0; i < out.size(); ++i) out[i] = TagTable::instance().intern(kCalibreDamage[i].tag);
        return out;
    }();
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == tagId) return kCalibreDamage[i].damage;
    return 0;
}

// --- creation ------------------------------------------------------------------------------

void Soldier::start() {
    const NpcTags& tags = NpcTags::get();
    GameObject* p = scene().findWithTag(tags.player);
    player = Obj(p);
    player_ = Ref<Player>(p ? p->getComponent<Player>() : nullptr);
    // Needed before the friendly marker is set below, since isMemberOfPlayer reads it.
    join_ = Ref<joinfactions>(p ? p->getComponent<joinfactions>() : nullptr);
    relations_ = Ref<Fractions>(p ? p->getComponent<Fractions>() : nullptr);
    // 1. The friendly marker for soldiers of the player's own faction.
    setActive(friendly, isMemberOfPlayer());
    // 2. References found by the soldier itself.
    anim = Ref<Animator>(gameObject().getComponent<Animator>());
    globallight = Obj(scene().findWithTag(tags.globalLight));
    dayNight_.bind(globallight.get(), "DayNight");
    collider = Ref<Collider>(gameObject().getComponent<Collider>());
    attackpoint = Obj(scene().findWithTag(tags.attackpoint));
    attackpointsecond = Obj(scene().findWithTag(tags.attackpointsecond));
    isDead_ = Ref<IsDead>(gameObject().getComponent<IsDead>());
    angry = false;
    // Starting from the present position keeps the first frame from being taken for a walk.
    oldX = transform().position().x;
    // 3-4. Movement mode and attack point.
    aimove = engine().random().range(0, 1);
    // A draw of 0 sends the soldier to one of the two attack points, and 1 to the nearest object
    // tagged "Position". The two flags are opposites here.
    moveattack = aimove == 0;
    movetoposition = aimove == 1;
    attackmoveint = engine().random().range(0, 1);
}

// Gives null when no gun is held or the gun has no EnemyAK, so callers test the result.
EnemyAK* Soldier::gun() const {
    // The EnemyAK found on the gun, still alive, means its object, the gun then held, is alive
    // too, so its token is still that object's own: while `enemygun` holds that very token it holds
    // that object, and the gun's token need not be read.
    EnemyAK* ak = gun_.get();
    if (ak && enemygun.token() == gunToken_) return ak;
    GameObject* g = enemygun.get();
    if (!g) return nullptr;
    if (!ak || &ak->gameObject() != g) {
        ak = g->getComponent<EnemyAK>();
        gun_ = Ref<EnemyAK>(ak);
    }
    gunToken_ = enemygun.token();
    return ak;
}

// Keeps one IsDead per side and looks it up again only when the target is another object or the
// kept one is gone. A target without the component is asked anew each time.
IsDead* Soldier::bodyOf(size_t side, GameObject& target) {
    Ref<IsDead>& cached = bodies_[side];
    IsDead* d = cached.get();
    if (!d || &d->gameObject() != &target) {
        d = target.getComponent<IsDead>();
        cached = Ref<IsDead>(d);
    }
    return d;
}

// Without a player, or without the player's joinfactions, the soldier counts as no member's
// comrade.
bool Soldier::isMemberOfPlayer() const {
    const joinfactions* j = join_.get();
    return j && j->*kind_->membership;
}

float Soldier::playerDistance() const {
    const GameObject* p = player.get();
    // Infinity fails each "nearer than" test, so a missing player is never in range and earns no
    // credit.
    if (!p) return std::numeric_limits<float>::infinity();
    return planarDistance(transform().position(), p->transform().position());
}

bool Soldier::night() const {
    return dayNight_.getBool("night", false);
}

// --- each frame ---------------------------------------------------------------------------

void Soldier::setWalk(AnimatorParam& param, bool value) {
    // Outside update there is nothing to collect into, so the value goes straight to the animator.
    // This happens when Angry or GoBack is called as an operation.
    if (!walkWrites_) return setParam(xodit, param, value);
    const signed char v = value ? 1 : 0;
    // The parameter is told by its address; whatever is neither move_ nor attack_ is stored as the
    // entering one.
    if (&param == &move_)
        walkWrites_->move = v;
    else if (&param == &attack_)
        walkWrites_->attack = v;
    else
        walkWrites_->entering = v;
}

void Soldier::update(float dt) {
    // The walking animator's parameters are set once each, as the steps below leave them.
    WalkWrites walk;
    // Clears the pointer even if a step throws, since it points at a local variable that would be
    // gone.
    struct Collect {
        Soldier& s;
        ~Collect() { s.walkWrites_ = nullptr; }
    } collect{*this};
    walkWrites_ = &walk;
    steps(dt);
    walkWrites_ = nullptr;
    if (Animator* a = xodit.get()) {
        // A negative value means no step wrote the parameter, and the animator keeps what it had.
        // If step 2 asks for walking and step 3 then stops it, only the stop reaches the animator.
        if (walk.move >= 0) a->setBool(move_, walk.move != 0);
        if (walk.attack >= 0) a->setBool(attack_, walk.attack != 0);
        if (walk.entering >= 0) a->setBool(entering_, walk.entering != 0);
    }
}

void Soldier::steps(float dt) {
    // What this frame's steps ask again and again is asked once: nothing here removes an object
    // (removals wait for the end of the frame), and only step 7 moves the soldier.
    const GameObject* playerObject = player.get();
    const bool hasPlayer = playerObject != nullptr;
    Player* pc = player_.get();
    const bool playerAlive = pc && pc->Healthfill > 0.0f;
    EnemyAK* g = gun();
    const glm::vec3 start = transform().position();
    // The zero stands in for a missing player and is never measured, because distanceToPlayer
    // returns infinity first.
    const glm::vec3 playerAt = hasPlayer ? playerObject->transform().position() : glm::vec3(0.0f);
    auto distanceToPlayer = [&](const glm::vec3& from) {
        return hasPlayer ? planarDistance(from, playerAt) : std::numeric_limits<float>::infinity();
    };

    // The gun's aims up to the player's turn are written only as its shots or the last of them
    // need them: nothing in between reads the gun's placement (its sight is read in step 14).
    if (g) g->holdAims();
    // 1.
    if (health <= 0) setActive(friendly, false);
    // 2. Walking direction.
    if (!angry && health > 0) {
        // Compares with the x of the last frame in which this step ran, so it shows the walk made
        // since. With oldX at 10, an x of 9.8 means left and 10.2 means right.
        const float x = start.x;
        if (x < oldX) {
            levo = true;
            pravo = false;
            if (g) g->Levo();
        } else if (x > oldX) {
            levo = false;
            pravo = true;
            if (g) g->Pravo();
        } else if (g) {
            // Standing still points the gun left but leaves levo and pravo as they were.
            g->Levo();
        }
        setWalk(move_, x != oldX);
        oldX = x;
    }
    // 3.
    if (onposition) setWalk(move_, false);
    // 4. Distance culling; without a player there is nothing to measure from.
    float d = distanceToPlayer(start);
    // Health 0 leads into the death step of this same frame. The animator is switched on because
    // it may have been off since the soldier was beyond kAnimationDistance.
    if (hasPlayer && d > kCullDistance) {
        health = 0;
        if (Animator* a = anim.get()) a->setEnabled(true);
    } else if (Animator* a = anim.get()) {
        a->setEnabled(health <= 0 || !hasPlayer || d <= kAnimationDistance);
    }
    // 5.
    Fonarik();
    // 6.
    const Scene& world = scene();
    // Measured from the place before the walk, while the range test of step 10 uses the place
    // after it.
    for (Side s : kind_->refreshOrder) closest[sideIndex(s)].refresh(world, sideTagId(s), start);
    // 7.
    bool walked = false;
    if (!onposition && health > 0) {
        if (movetoposition) {
            // Set again on each walking frame, because Angry leaves the speed at 0.
            speed = kWalkSpeed;
            moveToward(FindClosestPosition(), dt);
            walked = true;
        } else if (moveattack) {
            Move(dt);
            walked = true;
        }
    }
    const glm::vec3 here = walked ? transform().position() : start;
    // 8.
    if (!angry) chill = true;
    // 9.
    d = distanceToPlayer(here);
    // This test and the one in step 11 are both strict. With a stoppingDistance of 40, a living
    // player at 39.9 makes the soldier angry, 40.1 calms it, and exactly 40 leaves the mood as it
    // was.
    if (d < stoppingDistance && playerAlive && health > 0) {
        chill = false;
        angry = true;
        goBack = false;
    }
    // 10. Fire at the other sides in range, one aim and one shot per side (none once dead).
    for (Side s : kind_->targetOrder) {
        if (health <= 0) break;
        GameObject* t = closest[sideIndex(s)].get();
        if (!t) continue;
        if (planarDistance(here, t->transform().position()) >= stoppingDistance) continue;
        const IsDead* body = bodyOf(sideIndex(s), *t);
        // A target without IsDead is passed over just like a dead one.
        if (!body || body->dead) continue;
        if (g) {
            // The aim comes before the shot, so that each shot goes with the aim at its own side.
            // A soldier with several sides in range aims several times in one frame.
            g->EnemyCelSide(s);
            g->Shot();
        }
    }
    // 11. The player.
    if (d > stoppingDistance) {
        angry = false;
        goBack = true;
        setWalk(entering_, false);
        setWalk(attack_, false);
    } else {
        if (angry)
            Angry();
        else if (goBack)
            GoBack();
        if (!angry) {
            setWalk(entering_, false);
            setWalk(attack_, false);
        }
    }
    // Must be reached whenever holdAims was called, so no step in between may return early. It
    // also has to come before step 14, which reads where the sight is.
    if (g) g->releaseAims();
    // 12. Death, every frame while health is gone.
    if (health <= 0) {
        deadint = engine().random().range(0, 1);
        // Other soldiers read this flag in their step 10 and stop firing at the body.
        if (IsDead* body = isDead_.get()) body->dead = true;
        speed = 0.0f;
        chill = angry = goBack = false;
        setParam(umiraet, deadint == 1 ? fallOther_ : fall_, true);
        if (Collider* c = collider.get()) c->setEnabled(false);
    }
    // 13.
    if (pc && pc->Healthfill <= 0.0f) {
        // Step 9 cannot make the soldier angry at a dead player, so from the next frame on step 11
        // calls GoBack while the player lies in range.
        angry = false;
        goBack = true;
    }
    // 14. Facing by the sight and its base.
    const GameObject* sc = scope.get();
    const GameObject* base = scopeosn.get();
    if (sc && base) {
        const float sx = sc->transform().position().x;
        const float bx = base->transform().position().x;
        static const glm::quat kFacingRight = Transform::eulerToQuat({0.0f, 180.0f, 0.0f});
        static const glm::quat kFacingLeft = Transform::eulerToQuat({0.0f, 0.0f, 0.0f});
        // A sight at x 12 over a base at 11 turns the soldier right, and one at 10 turns it left.
        // When both are equal, the facing and the gun's offset stay as they are.
        if (sx > bx) {
            facing_.set(transform(), kFacingRight);
            if (g) g->offset = -80.0f;
        } else if (sx < bx) {
            facing_.set(transform(), kFacingLeft);
            if (g) g->offset = -100.0f;
        }
    }
}

// Does what step 6 does for one side, but measures from where the soldier stands at the call.
GameObject* Soldier::FindClosest(Side s) {
    return closest[sideIndex(s)].refresh(scene(), sideTagId(s), transform().position());
}

// When no object has the tag, the one held before is returned, which may be null.
GameObject* Soldier::FindClosestPosition() {
    return closestposition.refresh(scene(), NpcTags::get().position, transform().position());
}

void Soldier::moveToward(GameObject* target, float dt) {
    if (!target) return;
    const glm::vec3 from = transform().position();
    const glm::vec2 to(target->transform().position());
    const glm::vec2 delta = to - glm::vec2(from);
    const float step = speed * dt;
    const float len = glm::length(delta);
    // Goes straight to the target when it is within one step, which prevents overshooting and
    // keeps a zero length out of the division. At speed 14 and dt 0.02 the step is 0.28, so from
    // (0, 0) toward (3, 4) the soldier reaches (0.168, 0.224).
    const glm::vec2 next = (len <= step || len == 0.0f) ? to : glm::vec2(from) + delta / len * step;
    // The walk is flat: z is set to 0 whatever it was before.
    place_.set(transform(), {next.x, next.y, 0.0f});
}

void Soldier::Move(float dt) {
    speed = kWalkSpeed;
    // The draw made at creation picks the point, and a missing one means no movement.
    moveToward(attackmoveint == 0 ? attackpoint.get() : attackpointsecond.get(), dt);
}

void Soldier::Fonarik() {
    auto turn = [this](bool on) {
        setActive(fonarik, on);
        isfonarikvklyuchen = on;
    };
    const Player* pc = player_.get();
    // In the laboratories the time of day does not matter: the lamp burns while the soldier lives
    // and goes out at death.
    if (pc && pc->laboratories) {
        turn(health > 0);
        return;
    }
    if (!isfonarikvklyuchen) {
        // Elsewhere only a living soldier lights the lamp, and only at night. Once lit, it goes
        // out when night ends, not when its bearer dies.
        if (health > 0 && night()) turn(true);
    } else if (!night()) {
        turn(false);
    }
}

void Soldier::Angry() {
    const Fractions* f = relations_.get();
    // Only a relation below 0 makes the soldier attack the player; at 0 or above it stays angry in
    // range but neither aims nor fires here.
    if (!f || f->*kind_->relation >= 0) return;
    // Drawn at each call, so over several frames both attack flags can become true. GoBack clears
    // one of them per call, firstattack before secondattack.
    attackint = engine().random().range(0, 1);
    if (attackint == 1) {
        setWalk(attack_, true);
        secondattack = true;
    } else {
        setWalk(entering_, true);
        firstattack = true;
    }
    speed = 0.0f;
    if (EnemyAK* g = gun()) {
        g->EnemyCel();
        g->Shot();
    }
}

void Soldier::GoBack() {
    if (firstattack) {
        setWalk(entering_, false);
        firstattack = false;
    } else if (secondattack) {
        setWalk(attack_, false);
        secondattack = false;
    }
}

// --- contacts -----------------------------------------------------------------------------

void Soldier::onTriggerEnter(Collider& other) {
    if (firedBy(other.gameObject(), gameObject())) return;  // its own rounds never hurt it
    const int tag = other.gameObject().tagId();
    // Taken before the damage, so the last argument of roundHit is true only for the round that
    // kills. A round of 40 against a health of 30 leaves -10 and reports the kill; a further round
    // does not.
    const bool alive = health > 0;
    if (const int damage = calibreDamage(tag)) {
        health -= damage;
        // Each calibre hit overwrites this, so the last one decides whether Mertv credits the
        // player's own kills.
        lastHitByPlayer_ = firedByPlayer(other.gameObject());
        feedback::roundHit(gameObject(), other.gameObject(), feedback::Blood::Red, alive && health <= 0);
    }
    const NpcTags& tags = NpcTags::get();
    // From here on step 7 no longer walks the soldier.
    if (tag == tags.position) onposition = true;
    // Leaves lastHitByPlayer_ alone, so an earlier hit by the player still counts as the last one.
    if (tag == tags.puzir) health = 0;
}

// --- animation events ---------------------------------------------------------------------

void Soldier::Step() {
    play(step);
}

void Soldier::Attack() {
    // The draw includes both ends, so it picks one of five sounds.
    attacksound = engine().random().range(0, 4);
    play(attacks[static_cast<size_t>(attacksound)]);
}

void Soldier::Mertv() {
    // 1. The gun goes with the body.
    if (GameObject* g = enemygun.get()) scene().destroy(g);
    // The object is removed only at the end of the frame, so both references are cleared now to
    // make gun() return null at once.
    enemygun.reset();
    gun_.reset();
    // 2-3.
    deathsound = engine().random().range(0, 4);
    play(deaths[static_cast<size_t>(deathsound)]);
    // DeleteBody is called by name, so the string must follow if the method is renamed.
    invoke("DeleteBody", kBodyRemovalDelay);
    // 4-6. Drops.
    droprandomgun = engine().random().range(0, 6);
    droprandomitem = engine().random().range(0, 6);
    const glm::quat rotation = transform().rotation();
    auto drop = [&](const std::array<TemplateRef, 5>& templates, int draw, const Obj& point) {
        // Draws run from 0 to 6 over five templates, so 5 and 6, two cases in seven, drop nothing.
        // An empty template or a missing point also drops nothing.
        if (draw > 4 || !point) return;
        if (const TemplateRef& t = templates[static_cast<size_t>(draw)])
            scene().instantiate(*t, point->transform().position(), rotation);
    };
    drop(gundrops, droprandomgun, gunsppoint);
    drop(itemdrops, droprandomitem, sdsppoint);
    // 7. The faction's live count.
    if (GameObject* r = scene().findWithTag(NpcTags::get().regulator))
        if (auto* reg = r->getComponent<NPCRegulator>()) reg->*kind_->liveCount -= 1;
    // 8. Credit to a player standing near who is not a member.
    if (player.get() && playerDistance() < kCreditDistance && !isMemberOfPlayer()) {
        // The booster is read at the moment of death and selects which of the kind's two amounts
        // is paid.
        const int gained = Booster::expbooster ? kind_->boostedExp : kind_->exp;
        PlayerDispatch::exp += gained;
        KillDispatch::enemies += 1;
        // The two totals above grow for a death near the player whoever caused it, while this call
        // counts it only after a last hit by the player.
        OwnKills::credit(lastHitByPlayer_, gained, 1);
    }
}

void Soldier::DeleteBody() {
    scene().destroy(&gameObject());
}

// --- registration -------------------------------------------------------------------------

namespace {

// Registers each element of an array as a field of its own. The first takes the name `first` and
// the others take `stem` and their index, so gundrops become "gundrop", "gun1", "gun2" and so on.
template <class E, size_t N>
void fieldArray(reflect::TypeBuilder<Soldier>& t, const char* first, const char* stem,
                std::array<E, N> Soldier::*member) {
    for (size_t i = 0; i < N; ++i) {
        const std::string name = i == 0 ? std::string(first) : stem + std::to_string(i);
        t.property<E>(
            name, [member, i](const Soldier& s) { return (s.*member)[i]; },
            [member, i](Soldier& s, const E& v) { (s.*member)[i] = v; });
    }
}

}  // namespace

// Takes the field name from the member itself, so renaming a member also renames its registered
// field.
#define PUSTOSH_SOLDIER_FIELD(f) .field(#f, &Soldier::f)

PUSTOSH_REGISTER {
    for (const SoldierKind& k : kSoldierKinds) {
        // The factory keeps a reference to the row, which is sound because the table lives as long
        // as the program.
        auto t = reflect::type<Soldier>(k.className, "npc", [&k] { return std::make_unique<Soldier>(k); });
        t PUSTOSH_SOLDIER_FIELD(friendly) PUSTOSH_SOLDIER_FIELD(fonarik)
            PUSTOSH_SOLDIER_FIELD(isfonarikvklyuchen) PUSTOSH_SOLDIER_FIELD(globallight)
                PUSTOSH_SOLDIER_FIELD(step) PUSTOSH_SOLDIER_FIELD(speed) PUSTOSH_SOLDIER_FIELD(health)
                    PUSTOSH_SOLDIER_FIELD(player) PUSTOSH_SOLDIER_FIELD(stoppingDistance)
                        PUSTOSH_SOLDIER_FIELD(umiraet) PUSTOSH_SOLDIER_FIELD(deadint)
                            PUSTOSH_SOLDIER_FIELD(attackint) PUSTOSH_SOLDIER_FIELD(xodit)
                                PUSTOSH_SOLDIER_FIELD(enemygun) PUSTOSH_SOLDIER_FIELD(gunsppoint)
                                    PUSTOSH_SOLDIER_FIELD(sdsppoint) PUSTOSH_SOLDIER_FIELD(droprandomgun);
        fieldArray(t, "gundrop", "gun", &Soldier::gundrops);
        t PUSTOSH_SOLDIER_FIELD(droprandomitem);
        fieldArray(t, "sditem", "sditem", &Soldier::itemdrops);
        t PUSTOSH_SOLDIER_FIELD(attacksound);
        fieldArray(t, "attack", "attack", &Soldier::attacks);
        t PUSTOSH_SOLDIER_FIELD(deathsound);
        fieldArray(t, "death", "death", &Soldier::deaths);
        t PUSTOSH_SOLDIER_FIELD(scope) PUSTOSH_SOLDIER_FIELD(scopeosn) PUSTOSH_SOLDIER_FIELD(collider)
            PUSTOSH_SOLDIER_FIELD(firstattack) PUSTOSH_SOLDIER_FIELD(secondattack)
                PUSTOSH_SOLDIER_FIELD(chill) PUSTOSH_SOLDIER_FIELD(angry) PUSTOSH_SOLDIER_FIELD(goBack)
                    PUSTOSH_SOLDIER_FIELD(onposition);
        // Only the sides a kind looks for become fields: "EnemyDuty" gets "_closestcs" and
        // "_closestenemy", among others, but no "_closestduty".
        for (const Side s : k.refreshOrder) {
            const size_t i = sideIndex(s);
            t.property<Ref<GameObject>>(
                std::string("_closest") + sideInfo(s).fieldName,
                [i](const Soldier& so) { return so.closest[i].held(); },
                [i](Soldier& so, const Ref<GameObject>& o) { so.closest[i].hold(o); });
        }
        t.property<Ref<GameObject>>(
            "_closestposition", [](const Soldier& so) { return so.closestposition.held(); },
            [](Soldier& so, const Ref<GameObject>& o) { so.closestposition.hold(o); });
        t PUSTOSH_SOLDIER_FIELD(anim) PUSTOSH_SOLDIER_FIELD(oldX) PUSTOSH_SOLDIER_FIELD(levo)
            PUSTOSH_SOLDIER_FIELD(pravo) PUSTOSH_SOLDIER_FIELD(aimove) PUSTOSH_SOLDIER_FIELD(moveattack)
                PUSTOSH_SOLDIER_FIELD(movetoposition) PUSTOSH_SOLDIER_FIELD(attackpoint)
                    PUSTOSH_SOLDIER_FIELD(attackpointsecond) PUSTOSH_SOLDIER_FIELD(attackmoveint);
        // An operation takes no arguments, so Move is given the length of the last frame.
        t.op("Move", std::function<void(Soldier&)>([](Soldier& s) { s.Move(s.engine().lastFrameDt()); }))
            .op("Angry", &Soldier::Angry)
            .op("GoBack", &Soldier::GoBack)
            .op("Fonarik", &Soldier::Fonarik)
            .op("FindClosestPosition",
                std::function<void(Soldier&)>([](Soldier& s) { s.FindClosestPosition(); }));
        for (const Side s : k.refreshOrder)
            t.op(std::string("FindClosest") + sideInfo(s).suffix,
                 std::function<void(Soldier&)>([s](Soldier& so) { so.FindClosest(s); }));
        t.op("Step", &Soldier::Step)
            .op("Attack", &Soldier::Attack)
            .op("Mertv", &Soldier::Mertv)
            .op("DeleteBody", &Soldier::DeleteBody);
    }
}

#undef PUSTOSH_SOLDIER_FIELD

}  // namespace pustosh
