#pragma once
// The player character (the object tagged "Player"): moves and jumps from the movement
// joystick, faces the aim marker, keeps the five vitals and shows them on the heads-up
// display, picks the walk, run and limp animations and the condition icon, and runs death.
#include <string>

#include "platform/anim/animator.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "player/late_bound.hpp"

namespace pustosh {

class ArmorChanger;

class Player : public Component {
public:
    using Obj = Ref<GameObject>;

    // --- fields, in declaration order ------------------------------------------------
    bool mainworld = false;     // scene value: the open world
    bool laboratories = false;  // scene value: the laboratories
    // The 26 heads-up display elements hidden at death and shown at respawn.
    Obj uikilllist, uifonar, uiarmor, uibioback, uibiobar, uibio, uichest, uifixedjoystick, uihpback, uihpbar,
        uihp, uiinfected, uiinjured, uirradiated, uihungerwar, uithirstwar, uiradback, uiradbar, uirrad, uireload,
        uishot, uiitembuttons, uibullets, uitalkbuttons, uibasebuttons, uipause;
    Obj medicon;                // healing hint
    bool iscanmedicon = false;  // standing in a medic's area
    // The ten bases whose ownership decides the respawn point.
    Obj bolota1, bolota2, kordon1, kordon2, svalka1, svalka2, dolina1, dolina2, agroprom1, agroprom2;
    Ref<ArmorChanger> armor;  // the suit selector on this object, taken at creation
    Obj chest;        // the object carrying the inventory
    float respawntime = 6.0f;  // seconds from the death outcome to the respawn
    float speed = 14.0f;       // horizontal speed; rewritten every fixed step
    float jumpForce = 12.0f;   // upward speed of a jump
    float moveInput = 0.0f;    // last horizontal axis of the movement joystick
    Ref<Joystick> joystick;    // the movement joystick
    Obj deadrespawning;        // the respawn screen
    Ref<Rigidbody2D> rb;       // taken at creation
    bool isGrounded = false;
    Obj feetPos;               // centre of the ground test
    float checkRadius = 0.25f;
    unsigned whatIsGround = 0;  // layer mask; written in data as a list of layer names
    bool vpokoe = false;
    Obj scopebutton;  // the aim marker
    Ref<Animator> anim;  // the character's controller, taken at creation
    float ekrantime = 3.0f;  // seconds from the death outcome to the respawn screen
    Obj poss;                // reference point for the aim marker's side
    Obj main;                // the scene camera, found at creation
    Obj hands, itembuttons;
    Ref<Image> HealthBar;
    float Healthfill = 1.0f;
    Ref<Image> BioBar;
    float Biofill = 0.0f;
    Ref<Image> RadBar;
    float Radfill = 0.0f;
    Ref<Animator> ranenAA, radiatonAA, infectedAA, injuredekran;
    Obj injuredCondition, normalCondition, runningCondition;
    int deadint = 0;
    Obj deadCondition, deadCondition1, deadCondition2, deadCondition3;
    int money = 0;  // carried cash
    Ref<Text> moneytext;
    Ref<Image> hungerbar;
    float hungerfill = 1.0f;
    Ref<Image> thirstbar;
    float thirstfill = 1.0f;
    Ref<Animator> ds;  // the death screen's controller
    // Spawn points and the chosen-respawn flags.
    Obj neutralspawn, militaryspawn, militaryspawn1, csspawn, csspawn1, banspawn, banspawn1, freespawn, freespawn1,
        dutyspawn, dutyspawn1;
    bool csspawnp = false, csspawn1p = false, militaryspawnp = false, militaryspawn1p = false, banspawnp = false,
         banspawn1p = false, freespawnp = false, freespawn1p = false, dutyspawnp = false, dutyspawn1p = false;
    Obj hungerwar, thirstwar;
    Obj puzirMG, puzirBolota;
    bool isdead = false;
    bool insafezone = false;

    // --- operations ------------------------------------------------------------------------
    void NormalCondition();
    void RunningCondition();
    void InjuredCondition();
    void DeadCondition();
    // The death outcome, run by the death animation when it has played.
    void Umiraet();
    void RespawningEkran();
    // Place the player at the first spawn point of the faction played.
    void MenuDispatch();
    // Move the player to the chosen respawn point while its base is held by the player's
    // faction, else to the neutral spawn point.
    void SpawnPositions();
    // Bring the character back: vitals, pistol reserve, place, faction suit, display.
    void Respawn();
    // Clears isdead, a second after a respawn.
    void Isdeadfalse();
    // Every placement of the character goes through here: it moves the player object to `at`,
    // stops its fall, and brings the aim marker (same place around the player, so the character
    // keeps facing the way it did) and the camera along at once. Spawn and respawn call it.
    void placeAt(const glm::vec3& at);
    // Whether the character is dead: nothing moves, jumps, fires or reloads then.
    bool dead() const { return Healthfill <= 0.0f; }

    // --- hooks -----------------------------------------------------------------------------
    // Creation step: icons, the controllers, body and bars, full vitals, the faction's spawn point.
    void start() override;
    // Each frame: display, facing, frame-rate drains, ground test and jump.
    void update(float dt) override;
    // Each fixed step: hunger and thirst, movement, gait animations, death.
    void fixedUpdate() override;
    // Contacts of the player's trigger areas (damage.cpp): safe zones, projectiles, the medic's
    // area and the bubble on entering, the hazards' effects each physics step while staying.
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // The projectile damage of a round that reached the player (by calibre, suit and area; none in
    // a safe zone), taken once per round.
    void takeRound(GameObject& round);
    // What the player sees of a blow of `striker` that took health (`killed`: the last of it):
    // the flash and blood, and the screen's edge glowing on the striker's side.
    void hurtBy(const GameObject& striker, bool killed);
    void dyingCry();

private:
    LateBound weaponChange_;  // "WeaponChange" on this object
    LateBound shotRegulator_;  // "ShotRegulator" on uishot
    LateBound chestInventory_;  // "Inventory" on chest
    LateBound hudInventory_;    // "Inventory" on uichest
    Ref<GameObject> lastRound_;  // the last round that hurt the player
    int shownMoney_ = 0;
    bool moneyShown_ = false;

    void showIcons(GameObject* shown, std::initializer_list<const Obj*> hidden);
    int aimSide() const;
    void die();
};

}  // namespace pustosh
