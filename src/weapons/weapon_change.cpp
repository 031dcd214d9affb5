/*
 * Keeps the gun flags, the active gun objects and the dropped pickups in step. Selecting sets the
 * new flag and then drops one other flagged gun; firing and the loadout refill both reach their
 * gun by reading the flags back. The per-gun arrays share one index, and the registration loops
 * give each slot its own names.
 */
#include "weapons/weapon_change.hpp"

#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "state/player_dispatch.hpp"
#include "weapons/firearm.hpp"
#include "weapons/shot_regulator.hpp"

namespace pustosh {

int WeaponChange::carried() const {
    for (int g : kGunPriority)
        if (flags[static_cast<size_t>(g)]) return g;
    return -1;
}

Firearm* WeaponChange::firearm(int gun) {
    if (gun < 0 || gun >= kGunCount) return nullptr;
    const auto i = static_cast<size_t>(gun);
    // The component is looked up on first use and kept; a slot that is still empty is tried again
    // on the next call.
    if (!firearms_[i])
        if (GameObject* o = guns[i].get()) firearms_[i] = Ref<Firearm>(o->getComponent<Firearm>());
    return firearms_[i].get();
}

void WeaponChange::select(int gun) {
    const auto g = static_cast<size_t>(gun);
    // A gun already carried skips the switching of objects, but the loop below still runs and can
    // drop another flagged gun.
    if (!flags[g]) {
        for (size_t i = 0; i < guns.size(); ++i)
            if (i != g)
                if (GameObject* o = guns[i].get()) o->setActive(false);
        if (GameObject* o = guns[g].get()) o->setActive(true);
        flags[g] = true;
    }
    // For a moment both the new and the old gun are flagged. The new one is skipped, and the first
    // other in priority order is dropped and cleared, at most one per call.
    for (int other : kGunPriority) {
        const auto o = static_cast<size_t>(other);
        if (o == g || !flags[o]) continue;
        drop(other);
        flags[o] = false;
        break;
    }
}

// Only makes the pickup: the flag and the gun object stay as they are, and select clears the flag
// itself.
void WeaponChange::drop(int gun) {
    const TemplateRef& t = pickups[static_cast<size_t>(gun)];
    GameObject* at = tochkaspawna.get();
    if (!t || !at) return;
    scene().instantiate(*t, at->transform().position(), transform().rotation());
}

void WeaponChange::RestoreLoadout() {
    const int code = PlayerDispatch::gun;
    // Codes outside 1 to 16 fall back to code 0, so 17 and -3 both give the gun of code 0.
    const int loadout = code >= 1 && code <= 16 ? gunByCode(code) : gunByCode(0);
    select(loadout);
    if (Firearm* f = firearm(carried())) {
        f->currentAmmo = f->maxAmmo;
        f->canshot = true;
    }
}

void WeaponChange::update(float) {
    if (!shotRegulator_)
        if (GameObject* b = shotbutton.get())
            shotRegulator_ = Ref<ShotRegulator>(b->getComponent<ShotRegulator>());
    ShotRegulator* s = shotRegulator_.get();
    if (!s || !s->Pressed) return;
    // A dead character fires nothing, whatever holds the button.
    if (!owner_) owner_ = Ref<Player>(gameObject().getComponent<Player>());
    if (const Player* p = owner_.get(); p && p->dead()) return;
    if (Firearm* f = firearm(carried())) f->Shot();
}

PUSTOSH_REGISTER {
    auto b = reflect::type<WeaponChange>("WeaponChange", "weapons");
    for (size_t i = 0; i < kGunCount; ++i)
        b.property<Ref<GameObject>>(
            kGuns[i].object, [i](const WeaponChange& w) { return w.guns[i]; },
            [i](WeaponChange& w, const Ref<GameObject>& v) { w.guns[i] = v; });
    for (size_t i = 0; i < kGunCount; ++i)
        b.property<TemplateRef>(
            kGuns[i].pickup, [i](const WeaponChange& w) { return w.pickups[i]; },
            [i](WeaponChange& w, const TemplateRef& v) { w.pickups[i] = v; });
    for (size_t i = 0; i < kGunCount; ++i)
        b.property<bool>(
            kGuns[i].flag, [i](const WeaponChange& w) { return w.flags[i]; },
            [i](WeaponChange& w, const bool& v) { w.flags[i] = v; });
    b.field("shotbutton", &WeaponChange::shotbutton).field("tochkaspawna", &WeaponChange::tochkaspawna);
    for (int i = 0; i < kGunCount; ++i) {
        // The index is captured by value because the operation outlives the loop.
        b.op(kGuns[i].select, std::function<void(WeaponChange&)>([i](WeaponChange& w) { w.select(i); }));
        b.op(kGuns[i].drop, std::function<void(WeaponChange&)>([i](WeaponChange& w) { w.drop(i); }));
    }
    b.op("RestoreLoadout", &WeaponChange::RestoreLoadout);
}

}  // namespace pustosh
