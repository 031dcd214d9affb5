/*
 * Supplies a world pickup with the two answers that depend on its gun, whether it is already
 * carried and which take button to show, both by the gun's row index in kGuns. Registration makes
 * one class per row and hands each pickup that index.
 */
#include "weapons/gun_pickup.hpp"


#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh {

bool GunPickup::alreadyTaken() {
    // The selector is kept once found; until then each call searches again and the gun counts as
    // not taken.
    if (!selector_)
        if (GameObject* p = scene().findWithTag("Player")) selector_ = Ref<WeaponChange>(p->getComponent<WeaponChange>());
    WeaponChange* w = selector_.get();
    return w && w->flags[static_cast<size_t>(gun_)];
}

const char* GunPickup::buttonTag() const { return kGuns[gun_].buttonTag; }

PUSTOSH_REGISTER {
    for (int i = 0; i < kGunCount; ++i)
        reflect::type<GunPickup>(kGuns[i].pickupClass, "weapons", [i] { return std::make_unique<GunPickup>(i); })
            .op("DesGO", &WorldPickup::DesGO);
    auto b = reflect::type<gunbuttonscontroller>("gunbuttonscontroller", "weapons");
    for (size_t i = 0; i < 19; ++i)
        b.property<Ref<GameObject>>(
            gunbuttonscontroller::kFields[i], [i](const gunbuttonscontroller& g) { return g.buttons[i]; },
            [i](gunbuttonscontroller& g, const Ref<GameObject>& v) { g.buttons[i] = v; });
}

}  // namespace pustosh
