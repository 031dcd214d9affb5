#pragma once
// The weapon selector on the player object: keeps one of the twenty gun objects under the
// player's hands active, records which with one flag per gun, drops the previous gun as a
// world pickup when another is taken, hands out the loadout gun and routes the held fire
// button to the carried gun every frame.
#include <array>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "weapons/gun_table.hpp"

namespace pustosh {

class Firearm;
class Player;
class ShotRegulator;

class WeaponChange : public Component {
  public:
    // Per gun, indexed like kGuns.
    std::array<Ref<GameObject>, kGunCount> guns;  // the gun objects (fields ak, an, mf...)
    std::array<TemplateRef, kGunCount> pickups;   // dropped-gun templates (aki, ani, mfi...)
    std::array<bool, kGunCount> flags{};          // true for the carried gun (akb, anb, mfb...)
    Ref<GameObject> shotbutton;
    Ref<GameObject> tochkaspawna;

    // The carried gun found in priority order, or -1 when none is carried.
    int carried() const;
    // The firearm on a gun object (null when the object or its firearm is missing).
    Firearm* firearm(int gun);

    // Selection operation: carry this gun; the previously carried one is dropped.
    void select(int gun);
    // Drop operation: the gun's pickup at the drop point, turned like the player.
    void drop(int gun);
    // The loadout gun of the game state record, with a full magazine.
    void RestoreLoadout();

    // Creation step: the player starts carrying the loadout gun.
    void start() override { RestoreLoadout(); }
    // Each frame: while the fire button is held the carried gun fires.
    void update(float dt) override;

  private:
    std::array<Ref<Firearm>, kGunCount> firearms_;
    Ref<ShotRegulator> shotRegulator_;
    Ref<Player> owner_;  // the character carrying the guns, on the same object
};

}  // namespace pustosh
