/*
 * Turns the reload action into a Reload call on the carried gun, going from the player object to
 * its weapon selector, then by gun index and scene tag to the firearm, and registers both button
 * components.
 */
#include "weapons/shot_regulator.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "weapons/firearm.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh {

void ReloadRegulator::ReloadB() {
    GameObject* player = scene().findWithTag("Player");
    // A dead character reloads nothing.
    if (const Player* p = player ? player->getComponent<Player>() : nullptr; p && p->dead()) return;
    WeaponChange* w = player ? player->getComponent<WeaponChange>() : nullptr;
    const int gun = w ? w->carried() : -1;
    // Covers a missing player, a missing selector and empty hands alike, since the table lookup
    // below needs a real index.
    if (gun < 0) return;
    GameObject* gunObject = scene().findWithTag(firearmKindOf(gun).tag);
    if (Firearm* f = gunObject ? gunObject->getComponent<Firearm>() : nullptr) f->Reload();
}

PUSTOSH_REGISTER {
    reflect::type<ShotRegulator>("ShotRegulator", "weapons")
        .field("Pressed", &ShotRegulator::Pressed)
        .op("onDown", &ShotRegulator::onDown)
        .op("onUp", &ShotRegulator::onUp);
    reflect::type<ReloadRegulator>("ReloadRegulator", "weapons").op("ReloadB", &ReloadRegulator::ReloadB);
}

}  // namespace pustosh
