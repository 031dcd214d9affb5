#include "npc/enemy_ak.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "weapons/projectile.hpp"
#include "weapons/hit_feedback.hpp"

namespace pustosh {

namespace {

// The order in which the gun refreshes its nearest objects each frame.
constexpr Side kGunRefreshOrder[] = {Side::Military, Side::CS,     Side::Freedom, Side::Duty,
                                     Side::Bandit,   Side::Mutant, Side::Merc};

}  // namespace

void EnemyAK::update(float) {
    const glm::vec3 from = transform().position();  // the searches move nothing
    const Scene& sc = scene();
    for (Side s : kGunRefreshOrder) closest[sideIndex(s)].refresh(sc, sideTagId(s), from);
}

GameObject* EnemyAK::FindClosest(Side s) {
    return closest[sideIndex(s)].refresh(scene(), sideTagId(s), transform().position());
}

void EnemyAK::aimAt(const glm::vec3& p) {
    const glm::vec3 g = transform().position();
    if (holding_) {
        if (!holdChecked_) {
            holdChecked_ = true;
            holding_ = mayHold();
        }
        // Finite values give a finite turn, so the noted aims leave the gun's place as it is.
        if (holding_ && std::isfinite(p.x + p.y + g.x + g.y + offset)) {
            held_ = true;
            heldFrom_ = g;
            heldAt_ = p;
            heldOffset_ = offset;
            return;
        }
        held_ = holding_ = false;
    }
    aimFrom(g, p, offset);
}

void EnemyAK::aimFrom(const glm::vec3& g, const glm::vec3& p, float offs) {
    const float a = std::atan2(p.y - g.y, p.x - g.x) * 57.29578f;
    const float angle = a + offs;
    if (!aimReady_ || std::memcmp(&angle, &aimAngle_, sizeof angle) != 0) {
        static const glm::quat kLevel = Transform::aboutYX(0.0f, 0.0f);  // eulerToQuat's fixed part, made once
        aimRotation_ = Transform::turnedAboutZ(kLevel, angle);
        aimAngle_ = angle;
        aimReady_ = true;
    }
    aim_.set(transform(), aimRotation_);
    const bool left = a < -90.0f || a > 90.0f;
    setLocalScaleIfChanged(transform(), {left ? -razmer : razmer, razmer, 1.0f});
}

void EnemyAK::holdAims() {
    // Whether the gun may hold is asked at its first aim: its own placement and its parent's turn
    // do not change before that.
    holding_ = true;
    holdChecked_ = held_ = false;
}

bool EnemyAK::mayHold() const {
    // A gun's place does not depend on its own turn or scale while its position and turn are
    // finite (see Transform::localMatrix): an aim not yet written then leaves every later place
    // read as it would be. A finite turn stays finite under a finite parent of about unit length,
    // whatever finite aim is written.
    const Transform& t = transform();
    const glm::vec3& lp = t.localPosition();
    const glm::quat& lr = t.localRotation();
    const glm::quat pr = t.parent() ? t.parent()->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float n = glm::dot(pr, pr);
    return std::isfinite(lp.x + lp.y + lp.z + lr.x + lr.y + lr.z + lr.w + pr.x + pr.y + pr.z + pr.w) && n > 0.25f &&
           n < 4.0f;
}

void EnemyAK::writeHeldAim() {
    if (!held_) return;
    held_ = false;
    aimFrom(heldFrom_, heldAt_, heldOffset_);
}

void EnemyAK::releaseAims() {
    writeHeldAim();
    holding_ = false;
}

void EnemyAK::EnemyCel() {
    if (GameObject* p = scene().findWithTag(NpcTags::get().player)) aimAt(p->transform().position());
}

void EnemyAK::EnemyCelSide(Side s) {
    if (GameObject* t = closest[sideIndex(s)].get()) aimAt(t->transform().position());
}

void EnemyAK::Pravo() {
    if (GameObject* p = pravo.get()) aimAt(p->transform().position());
}

void EnemyAK::Levo() {
    if (GameObject* p = levo.get()) aimAt(p->transform().position());
}

void EnemyAK::Shot() {
    shoot(engine().lastFrameDt());
}

void EnemyAK::shoot(float elapsed) {
    if (timeBtwShots > 0.0f) {
        timeBtwShots -= elapsed;
        return;
    }
    writeHeldAim();
    const glm::quat rotation = transform().rotation();
    if (bullet && shotPoint)
        markShooter(scene().instantiate(*bullet, shotPoint->transform().position(), rotation), gameObject());
    if (fireball && fireballPoint)
        scene().instantiate(*fireball, fireballPoint->transform().position(), rotation);
    timeBtwShots = startTimeBtwShots;
    if (AudioSource* a = akshot.get()) a->play();
    if (shotPoint) {
        const glm::vec3 muzzle = shotPoint->transform().position(), barrel = transform().up();
        feedback::shellCase(gameObject(), {muzzle.x, muzzle.y}, {barrel.x, barrel.y});
    }
}

PUSTOSH_REGISTER {
    auto t = reflect::type<EnemyAK>("EnemyAK", "npc");
    t.field("offset", &EnemyAK::offset)
        .field("bullet", &EnemyAK::bullet)
        .field("shotPoint", &EnemyAK::shotPoint)
        .field("akshot", &EnemyAK::akshot)
        .field("fireballPoint", &EnemyAK::fireballPoint)
        .field("fireball", &EnemyAK::fireball)
        .field("timeBtwShots", &EnemyAK::timeBtwShots)
        .field("startTimeBtwShots", &EnemyAK::startTimeBtwShots);
    for (Side s : kGunRefreshOrder) {
        const size_t i = sideIndex(s);
        t.property<Ref<GameObject>>(
            std::string("_closest") + sideInfo(s).fieldName,
            [i](const EnemyAK& g) { return g.closest[i].held(); },
            [i](EnemyAK& g, const Ref<GameObject>& o) { g.closest[i].hold(o); });
    }
    t.field("pravo", &EnemyAK::pravo).field("levo", &EnemyAK::levo).field("razmer", &EnemyAK::razmer);
    for (size_t i = 0; i < kSideCount; ++i) {
        const Side s = static_cast<Side>(i);
        const std::string suffix = sideInfo(s).suffix;
        t.op("FindClosest" + suffix, std::function<void(EnemyAK&)>([s](EnemyAK& g) { g.FindClosest(s); }));
        t.op("EnemyCel" + suffix, std::function<void(EnemyAK&)>([s](EnemyAK& g) { g.EnemyCelSide(s); }));
    }
    t.op("EnemyCel", &EnemyAK::EnemyCel)
        .op("Pravo", &EnemyAK::Pravo)
        .op("Levo", &EnemyAK::Levo)
        .op("Shot", &EnemyAK::Shot);
}

}  // namespace pustosh
