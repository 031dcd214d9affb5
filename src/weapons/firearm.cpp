/*
 * Takes a gun through firing and reloading: Shot() spends a cartridge from the magazine, Reload()
 * starts a timed wait and Reloadtime() then moves cartridges over from the holder's reserve.
 * Between those two steps canshot blocks firing and reloadStarted_ drives the progress ring.
 * update() only refreshes the display and counts down the fire delay. Guns can share a reserve, so
 * each step reads it afresh instead of keeping a copy.
 */
#include "weapons/firearm.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "player/screen_shake.hpp"
#include "weapons/hit_feedback.hpp"
#include "weapons/projectile.hpp"

namespace pustosh {

// Four rows draw on akammo, so reloading one of those guns leaves less for the other three. The
// scene tag can differ from the class name, as AK-47 does from AK.
const FirearmKind kFirearms[20] = {
    {"PM", "PM", &AmmoCount::pmammo},
    {"Glock", "Glock", &AmmoCount::glockammo},
    {"MPF", "MPF", &AmmoCount::glockammo},
    {"AKSU", "AKS-74U", &AmmoCount::akammo},
    {"AKSUC", "AKSUC", &AmmoCount::akammo},
    {"AK", "AK-47", &AmmoCount::akammo},
    {"AN", "AN-94", &AmmoCount::akammo},
    {"MF", "M4", &AmmoCount::mkaammo},
    {"MFCustom", "M4Custom", &AmmoCount::mkaammo},
    {"Lka", "Lka", &AmmoCount::mkaammo},
    {"Groza", "Groza", &AmmoCount::vssammo},
    {"VAL", "VAL", &AmmoCount::vssammo},
    {"VSS", "VSS", &AmmoCount::vssammo},
    {"PKM", "PKM", &AmmoCount::pkmammo},
    {"TOZ", "TOZ", &AmmoCount::tozammo},
    {"SVD", "SVD", &AmmoCount::svdammo},
    {"SVDC", "SVDC", &AmmoCount::svdammo},
    {"Mosinka", "Mosinka", &AmmoCount::svdammo},
    {"RemingtonMSR", "MSR", &AmmoCount::msrammo},
    {"GaussRifle", "Gauss", &AmmoCount::gaussammo},
};

// The match is exact, including case: "Lka" is found, "LKA" gives null.
const FirearmKind* findFirearmKind(std::string_view className) {
    for (const FirearmKind& k : kFirearms)
        if (className == k.className) return &k;
    return nullptr;
}

void Firearm::bindHolder() {
    if (holder_) return;
    // A player reference that is set decides the matter: if that object has no AmmoCount, the
    // ancestors are not searched and the gun has no reserve.
    if (GameObject* p = player.get()) {
        holder_ = Ref<AmmoCount>(p->getComponent<AmmoCount>());
        return;
    }
    // A gun rig placed from a template cannot name the player: take the one it hangs under.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* a = o->getComponent<AmmoCount>()) {
            holder_ = Ref<AmmoCount>(a);
            return;
        }
}

int* Firearm::reserve() {
    bindHolder();
    AmmoCount* a = holder_.get();
    // The result points at the component's own field, so a write through it changes the reserve
    // for every gun that shares it.
    return a ? &(a->*kind_->reserve) : nullptr;
}

void Firearm::start() {
    if (GameObject* t = scene().findWithTag("cartridges")) ammoCount = Ref<Text>(t->getComponent<Text>());
    canshot = currentAmmo > 1;
}

void Firearm::onEnable() {
    // The text may still show another gun's numbers; -1 differs from an ordinary count, so the
    // next update() rewrites it.
    shownAmmo_ = -1;
    shownReserve_ = -1;
}

void Firearm::update(float dt) {
    if (Text* t = ammoCount.get()) {
        const int* r = reserve();
        // Without a holder the reserve is displayed as 0.
        const int inReserve = r ? *r : 0;
        // Rebuilt only when a number changed (or the gun was just taken up).
        if (currentAmmo != shownAmmo_ || inReserve != shownReserve_) {
            t->text = std::to_string(currentAmmo) + " / " + std::to_string(inReserve);
            shownAmmo_ = currentAmmo;
            shownReserve_ = inReserve;
        }
    }
    showReload();
    // The countdown stops once it reaches zero or slightly below, which is why Shot() tests for <=
    // 0.
    if (timeBtwShots > 0.0f) timeBtwShots -= dt;
}

float Firearm::reloadProgress() const {
    if (reloadStarted_ < 0.0) return -1.0f;
    const float elapsed = static_cast<float>(scene().time() - reloadStarted_);
    // With a reloadtime of 2, 0.5 s gives 0.25, 2.1 s gives 1 and anything over 2.25 s gives -1.
    // The slack keeps the ring full if the reload ends a little late.
    if (elapsed > reloadtime + 0.25f) return -1.0f;  // its end was missed while the gun was put away
    return reloadtime > 0.0f ? std::min(1.0f, elapsed / reloadtime) : 1.0f;
}

void Firearm::showReload() {
    Text* t = ammoCount.get();
    if (!t) return;
    // The ring is searched for until it is found, then kept; without one, the gun works with no
    // progress display.
    if (!ring_)
        for (GameObject* c : t->gameObject().children())
            if (c->name == "ReloadRing") {
                ring_ = Ref<GameObject>(c);
                for (GameObject* part : c->children())
                    if (auto* img = part->getComponent<Image>(); img && part->name == "Fill") ringFill_ = Ref<Image>(img);
            }
    GameObject* ring = ring_.get();
    if (!ring) return;
    // Every carried gun sets the ring each frame, so a gun put away mid-reload never leaves it.
    const float k = reloadProgress();
    if (ring->activeSelf() != (k >= 0.0f)) ring->setActive(k >= 0.0f);
    if (Image* fill = ringFill_.get(); fill && k >= 0.0f) fill->fillAmount = k;
}

void Firearm::Shot() {
    if (!(timeBtwShots <= 0.0f && currentAmmo >= 1 && canshot)) return;
    const glm::quat rotation = transform().rotation();
    if (bullet && shotPoint)
        markShooter(scene().instantiate(*bullet, shotPoint->transform().position(), rotation), gameObject());
    if (fireball && fireballPoint)
        scene().instantiate(*fireball, fireballPoint->transform().position(), rotation);
    // The delay and the cartridge are spent even when no bullet or fireball is set.
    timeBtwShots = startTimeBtwShots;
    currentAmmo -= 1;
    if (AudioSource* a = shot.get()) a->play();
    ScreenShake::request(scene(), ScreenShake::gunStrength(kind().className));
    if (shotPoint) {
        const glm::vec3 muzzle = shotPoint->transform().position(), barrel = transform().up();
        feedback::shellCase(gameObject(), {muzzle.x, muzzle.y}, {barrel.x, barrel.y});
    }
}

void Firearm::Reload() {
    const int* r = reserve();
    // A refused reload returns before canshot is cleared, so the gun can go on firing.
    if (!r || *r <= 0 || currentAmmo >= maxAmmo) return;
    if (AudioSource* a = reloading.get()) a->play();
    invoke("Reloadtime", reloadtime);
    reloadStarted_ = scene().time();
    canshot = false;
}

void Firearm::Reloadtime() {
    // The reserve is read again because it may have changed since Reload() checked it.
    int* r = reserve();
    // A reload that ends always leaves the gun able to fire what it holds, also when there was
    // nothing left to top up with (a shared reserve emptied by an earlier reload).
    canshot = true;
    reloadStarted_ = -1.0;
    if (!r || *r <= 0 || currentAmmo >= maxAmmo) return;
    // With maxAmmo 30 and 10 loaded the shortfall is 20: a reserve of 15 gives 25 loaded and 0
    // left, a reserve of 50 gives 30 loaded and 30 left.
    const int shortfall = maxAmmo - currentAmmo;
    if (*r < shortfall) {
        currentAmmo += *r;
        *r = 0;
    } else {
        *r -= shortfall;
        currentAmmo = maxAmmo;
    }
}

// Each factory's reference to k refers to the table row itself, so it stays valid after the loop.
PUSTOSH_REGISTER {
    for (const FirearmKind& k : kFirearms)
        reflect::type<Firearm>(k.className, "weapons", [&k] { return std::make_unique<Firearm>(k); })
            .field("maxAmmo", &Firearm::maxAmmo)
            .field("currentAmmo", &Firearm::currentAmmo)
            .field("reloadtime", &Firearm::reloadtime)
            .field("player", &Firearm::player)
            .field("bullet", &Firearm::bullet)
            .field("shotPoint", &Firearm::shotPoint)
            .field("fireballPoint", &Firearm::fireballPoint)
            .field("fireball", &Firearm::fireball)
            .field("reloading", &Firearm::reloading)
            .field("shot", &Firearm::shot)
            .field("timeBtwShots", &Firearm::timeBtwShots)
            .field("startTimeBtwShots", &Firearm::startTimeBtwShots)
            .field("ammoCount", &Firearm::ammoCount)
            .field("canshot", &Firearm::canshot)
            .op("Shot", &Firearm::Shot)
            .op("Reload", &Firearm::Reload)
            .op("Reloadtime", &Firearm::Reloadtime);
}

}  // namespace pustosh
