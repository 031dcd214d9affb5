/*
 * Runs the character from two clocks that share Healthfill, moveInput and speed. The fixed step
 * reads the stick, moves the body, picks the gait and calls die() once health is gone; the frame
 * step faces the aim marker, shows the vitals, drains health and handles the jump. The death
 * outcome, Umiraet, then shows a death icon and schedules the respawn screen and the respawn.
 * start has to come first, since it finds the body, the camera and the tagged bars and binds the
 * handles used at death. The registration at the end exposes fields and operations by name.
 */
#include "player/player.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "items/armor_changer.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/engine.hpp"
#include "player/camera_anchor.hpp"
#include "player/camera_follow.hpp"
#include "player/follow_x.hpp"
#include "player/hud_elements.hpp"
#include "player/player_rules.hpp"
#include "player/respawn_choice.hpp"
#include "player/scope.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace rules = player_rules;
using Obj = Player::Obj;

namespace {

// Does nothing for an unset reference, so a scene may leave out an icon or panel without a guard
// at the call site.
void setActive(const Obj& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setParam(const Ref<Animator>& a, std::string_view name, bool value) {
    if (Animator* an = a.get()) an->setBool(name, value);
}

void setFill(const Ref<Image>& bar, float fill) {
    if (Image* i = bar.get()) i->fillAmount = fill;
}

// Gives an empty reference when no object has the tag or the object carries no Image; setFill then
// skips that bar.
Ref<Image> barByTag(Scene& s, std::string_view tag) {
    GameObject* o = s.findWithTag(tag);
    return Ref<Image>(o ? o->getComponent<Image>() : nullptr);
}

// One gait rule: toward the aim side sets the first parameter, away the second, anything
// else clears both. Returns the heading that set a parameter, or None.
rules::Heading gait(Animator* a, rules::Heading h, bool holds, std::string_view toward, std::string_view away) {
    if (holds && h == rules::Heading::Toward) {
        // The heading is returned even when there is no animator, so fixedUpdate still slows a
        // limping character without one.
        if (a) a->setBool(toward, true);
        return h;
    }
    if (holds && h == rules::Heading::Away) {
        if (a) a->setBool(away, true);
        return h;
    }
    // Reached when the rule does not hold or there is no heading; without this a character that
    // stops would keep its last gait parameter set.
    if (a) {
        a->setBool(toward, false);
        a->setBool(away, false);
    }
    return rules::Heading::None;
}

}  // namespace

// --- condition icons -------------------------------------------------------------------

void Player::showIcons(GameObject* shown, std::initializer_list<const Obj*> hidden) {
    // Hides before showing. A null `shown` just clears the listed icons, which DeadCondition
    // relies on before it shows its own pick.
    for (const Obj* h : hidden) setActive(*h, false);
    if (shown) shown->setActive(true);
}

void Player::NormalCondition() {
    showIcons(normalCondition.get(), {&injuredCondition, &deadCondition, &runningCondition});
}
void Player::RunningCondition() {
    showIcons(runningCondition.get(), {&normalCondition, &injuredCondition, &deadCondition});
}
void Player::InjuredCondition() {
    showIcons(injuredCondition.get(), {&normalCondition, &deadCondition, &runningCondition});
}
void Player::DeadCondition() {
    showIcons(nullptr, {&normalCondition, &injuredCondition, &runningCondition});
    // The number indexes the four icons below, so the draw has to stay within 0 to 3; a 2, for
    // instance, shows deadCondition2.
    deadint = engine().random().range(0, 3);
    const Obj* icons[] = {&deadCondition, &deadCondition1, &deadCondition2, &deadCondition3};
    setActive(*icons[deadint], true);
}

// --- creation ------------------------------------------------------------------------------

void Player::start() {
    // The order matters at the end: MenuDispatch stands last because placeAt uses the body and the
    // camera found in steps 2 and 3.
    Scene& s = scene();
    // 1. Icons.
    setActive(normalCondition, true);
    // Leaves the normal icon as the visible one until update picks by health and stick.
    for (const Obj* o : {&injuredCondition, &deadCondition, &deadCondition1, &deadCondition2, &deadCondition3,
                         &runningCondition})
        setActive(*o, false);
    // 2. Camera, death screen, rest flag.
    main = Obj(s.findWithTag("MainCamera"));
    setParam(ds, "isdead", false);
    vpokoe = true;
    // 3. Own controller and body; the bars and the injured overlay by their tags.
    anim = Ref<Animator>(gameObject().getComponent<Animator>());
    rb = Ref<Rigidbody2D>(gameObject().getComponent<Rigidbody2D>());
    RadBar = barByTag(s, "hud13");
    HealthBar = barByTag(s, "hud7");
    BioBar = barByTag(s, "hud2");
    GameObject* overlay = s.findWithTag("hud20");
    injuredekran = Ref<Animator>(overlay ? overlay->getComponent<Animator>() : nullptr);
    // 4. Vitals.
    Biofill = 0.0f;
    // Contamination and radiation start empty and the other three vitals full, so no drain applies
    // at first.
    Radfill = 0.0f;
    Healthfill = 1.0f;
    thirstfill = 1.0f;
    hungerfill = 1.0f;
    // 5. The suit selector.
    armor = Ref<ArmorChanger>(gameObject().getComponent<ArmorChanger>());
    // Handles into the weapon selector, the fire button and the inventory, for death.
    weaponChange_.bind(&gameObject(), "WeaponChange");
    shotRegulator_.bind(uishot.get(), "ShotRegulator");
    // The two Inventory handles sit on different objects: Umiraet closes the one on chest, die()
    // the one on uichest.
    chestInventory_.bind(chest.get(), "Inventory");
    hudInventory_.bind(uichest.get(), "Inventory");
    // 6. The faction's first spawn point.
    MenuDispatch();
}

void Player::MenuDispatch() {
    // Faction codes 1..5; 0, 6 and anything else stay at the scene position.
    const Obj* points[] = {nullptr, &csspawn, &banspawn, &freespawn, &dutyspawn, &militaryspawn};
    // The code is the index into points, and the guard keeps the null slot 0 out of reach; 3, for
    // example, selects freespawn. An unset spawn point leaves the player where it is.
    const int f = PlayerDispatch::faction;
    if (f < 1 || f > 5) return;
    if (GameObject* p = points[f]->get()) placeAt(p->transform().position());
}

void Player::placeAt(const glm::vec3& at) {
    // The areas the player stood in are left here and now, before those of the new place are
    // entered: a late leave of the old place's safe zone would otherwise clear the flag that
    // the new place's safe zone has just set.
    Collider* shape = gameObject().getComponent<Collider>();
    // Remembered so that a shape that was already off is not switched on by the move.
    const bool wasOn = shape && shape->enabled();
    if (wasOn) shape->setEnabled(false);
    // Moved while the shape is off, and before the marker and the camera below, which are brought
    // along to the new position.
    transform().setPosition(at);
    if (wasOn) shape->setEnabled(true);
    if (Rigidbody2D* body = rb.get()) body->setVelocity({0.0f, 0.0f});
    if (GameObject* marker = scopebutton.get())
        if (Scope* s = marker->getComponent<Scope>()) s->follow();
    if (GameObject* cam = main.get()) {
        // The camera's rig follows sideways by itself each frame; its own follower eases the
        // height, which would otherwise slide across the map from the old place.
        CameraFollow* follow = cam->getComponent<CameraFollow>();
        // The point the follower aims at is snapped before the follower itself; in the other order
        // the camera would settle on the point's old place.
        if (GameObject* point = follow ? follow->player.get() : nullptr)
            if (CameraAnchor* anchor = point->getComponent<CameraAnchor>()) anchor->snap();
        // One step with no elapsed time is run by hand, so the rig does not wait for its own next
        // update.
        if (auto* rig = cam->parent() ? cam->parent()->getComponent<FollowX>() : nullptr) rig->update(0.0f);
        if (follow) follow->snap();
    }
}

// --- each frame ----------------------------------------------------------------------------

int Player::aimSide() const {
    // Gives 0 when the marker or the reference point is missing. update then keeps the current
    // facing, and fixedUpdate gets no heading, which clears the gaits and leaves full speed even
    // at low health.
    GameObject* marker = scopebutton.get();
    GameObject* ref = poss.get();
    if (!marker || !ref) return 0;
    return rules::aimSide(marker->transform().position().x, ref->transform().position().x);
}

void Player::update(float) {
    // 1. Healing hint.
    setActive(medicon, iscanmedicon && Healthfill < 1.0f);
    // 2. Cash label (rewritten only when the amount changes).
    if (Text* t = moneytext.get(); t && (!moneyShown_ || shownMoney_ != money)) {
        // moneyShown_ forces the first write: shownMoney_ starts at 0 and would otherwise match a
        // player who carries nothing, leaving the label's scene text in place.
        t->text = "$" + std::to_string(money);
        shownMoney_ = money;
        moneyShown_ = true;
    }
    // 3. Vertical axis, for the jump.
    // A dead character takes no input from the joystick.
    const float vertical = joystick && !dead() ? joystick->Vertical() : 0.0f;
    // 4. Facing the aim marker.
    if (const int side = aimSide(); side != 0) transform().setLocalEulerAngles({0.0f, side < 0 ? 180.0f : 0.0f, 0.0f});
    // 5. Bars.
    setFill(HealthBar, Healthfill);
    // The bars take the fills as they stand before this frame's drains; what steps 8 and 11 remove
    // shows from the next frame.
    setFill(BioBar, Biofill);
    setFill(RadBar, Radfill);
    setFill(hungerbar, hungerfill);
    setFill(thirstbar, thirstfill);
    // 6. Injured display.
    const bool injured = Healthfill > 0.0f && Healthfill <= rules::kInjured;
    // Zero health is left out, so the injured icon does not replace the death icon while the
    // character is dead.
    setParam(ranenAA, "injured", injured);
    setParam(injuredekran, "injuredekran", injured);
    if (injured) InjuredCondition();
    // 7. Radiation and contamination indicators.
    setParam(radiatonAA, "irradiated", Radfill > 0.0f);
    setParam(infectedAA, "infected", Biofill > 0.0f);
    // 8. Starving and dying of thirst.
    const bool hungry = hungerfill < rules::kHungerWarning;
    // The loss is per frame, not per second: hunger alone takes full health in about 10000 frames,
    // hunger and thirst together in about 5000.
    if (hungry) Healthfill -= rules::kStarvePerFrame;
    setActive(hungerwar, hungry);
    const bool thirsty = thirstfill < rules::kHungerWarning;
    if (thirsty) Healthfill -= rules::kStarvePerFrame;
    setActive(thirstwar, thirsty);
    // 9. Ground test.
    if (GameObject* feet = feetPos.get()) {
        const glm::vec3 p = feet->transform().position();
        // Only layers in the whatIsGround mask are asked for; a null result means nothing lies
        // within checkRadius of the feet.
        isGrounded = scene().physics().overlapCircle({p.x, p.y}, checkRadius, whatIsGround) != nullptr;
    } else {
        // Without a feet point the character does not count as grounded, so the jump below cannot
        // fire.
        isGrounded = false;
    }
    // 10. Jump.
    if (vertical >= rules::kJumpAxis && isGrounded)
        if (Rigidbody2D* body = rb.get()) body->setVelocity({0.0f, jumpForce});
    // 11. Radiation, then contamination.
    Healthfill -= rules::drainPerFrame(Radfill);
    // The two drains add up: Radfill 0.3 costs 0.0003 and Biofill 0.9 costs 0.001, so health drops
    // by 0.0013 this frame.
    Healthfill -= rules::drainPerFrame(Biofill);
    // 12. Condition icon.
    if (Healthfill > rules::kInjured) {
        // Uses the moveInput of the latest fixed step and the same strict threshold as
        // rules::runs, so icon and animation agree on what running is. If the drains above have
        // just taken health from 0.3005 to 0.2995, neither this step nor step 6 picks an icon this
        // frame; the old one stays until the next.
        if (std::fabs(static_cast<double>(moveInput)) > rules::kRun)
            RunningCondition();
        else
            NormalCondition();
    }
}

// --- each fixed step -------------------------------------------------------------------------

void Player::fixedUpdate() {
    // 1. Hunger and thirst; the last step may end slightly below 0.
    if (hungerfill > 0.0f) hungerfill -= rules::kHungerPerStep;
    // Thirst runs out sooner: from full it lasts about 12500 steps and hunger about 20000. The
    // warnings and the health loss begin below 0.1, after about 11250 and 18000 steps.
    if (thirstfill > 0.0f) thirstfill -= rules::kThirstPerStep;
    // 2. Movement with the speed the previous step left.
    moveInput = joystick && !dead() ? joystick->Horizontal() : 0.0f;
    // The vertical speed is kept so that falls and jumps carry on. The jump in update sets the
    // sideways speed to 0, and this line restores it on the next step. Half stick at speed 14
    // gives 7.
    if (Rigidbody2D* body = rb.get()) body->setVelocity({moveInput * speed, body->velocity().y});
    // 3. Walk, run and limp.
    const rules::Heading h = rules::heading(moveInput, aimSide());
    // The heading compares signs: moveInput -0.5 with the marker on the right (side 1) is Away, so
    // the backward parameter of the gait is set.
    Animator* a = anim.get();
    gait(a, h, rules::walks(moveInput, Healthfill), "isxodba", "isxodbaback");
    gait(a, h, rules::runs(moveInput, Healthfill), "isrunning", "isrunningback");
    // Each call handles its own pair of parameters, so a gait that no longer holds is cleared in
    // the same step. With moveInput 0.5 and health 0.2 the walk and run pairs are cleared and the
    // limp is set.
    const bool limping = gait(a, h, rules::limps(moveInput, Healthfill), "injuredplayer", "injuredback") !=
                         rules::Heading::None;
    // Takes effect on the next step, since the velocity above is already written: half stick then
    // gives 2 instead of 7. Values put into speed from elsewhere last until this line.
    speed = limping ? rules::kLimpSpeed : rules::kFullSpeed;
    // 4. Death.
    if (Healthfill <= 0.0f) die();
}

// Called again on each fixed step while health is at or below 0, so whatever is added here must
// bear repeating. Work meant to happen once per death belongs in Umiraet.
void Player::die() {
    setParam(ds, "isdead", true);
    // Overrides the speed the gait step has just chosen, so this must run after it.
    speed = 0.0f;
    setParam(anim, "isdead", true);
    for (auto member : kHudDeathOrder) setActive(this->*member, false);
    closeInventoryIfOpen(hudInventory_, false);
}

// --- death outcome ---------------------------------------------------------------------------

void Player::Umiraet() {
    // Picks the icon at random, which is why it is done here and not in die(): repeated each step,
    // it would keep changing.
    DeadCondition();
    weaponChange_.call("RestoreLoadout");
    if (ArmorChanger* suit = armor.get()) suit->KN();
    // Scheduled by name, using the names registered as operations below, so a rename has to touch
    // both places. With the default times the respawn screen comes at 3 seconds and the respawn at
    // 6; ekrantime should stay the smaller for the screen to come first.
    invoke("Respawn", respawntime);
    setActive(hands, false);
    setActive(itembuttons, false);
    shotRegulator_.call("onUp");
    invoke("RespawningEkran", ekrantime);
    closeInventoryIfOpen(chestInventory_, true);
}

void Player::RespawningEkran() { setActive(deadrespawning, true); }


// --- registration ------------------------------------------------------------------------------

namespace {

// whatIsGround is a layer mask, written in data as the names of its layers.
std::vector<std::string> maskToNames(unsigned mask) {
    std::vector<std::string> out;
    const auto& names = LayerTable::instance().names();
    // Bit i stands for the i-th layer name, so mask 5 (bits 0 and 2) gives the first and third
    // names. The limit of 32 keeps the shift within the width of the mask; set bits without a name
    // are dropped.
    for (size_t i = 0; i < names.size() && i < 32; ++i)
        if (mask & (1u << i)) out.push_back(names[i]);
    return out;
}

// The inverse of maskToNames. An empty list gives 0, and a repeated name changes nothing because
// the bits are combined with OR.
unsigned namesToMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (const auto& n : names) {
        auto i = LayerTable::instance().find(n);
        // Thrown before the setter assigns its result, so a misspelt layer leaves the player's old
        // mask unchanged.
        if (!i) throw reflect::DataError("unknown layer '" + n + "'");
        mask |= 1u << *i;
    }
    return mask;
}

}  // namespace

// The member's own name becomes its key in data, so renaming a field also changes what scenes must
// write. The leading dot lets uses be chained on t.
#define PUSTOSH_PLAYER_FIELD(f) .field(#f, &Player::f)

// whatIsGround is a property rather than a plain field so that data holds layer names instead of
// bits. The respawn choices at the end become one operation each; their lambdas keep a reference
// to the element of kRespawnChoices, so the loop must go on binding by reference and the table
// must outlive the registration.
PUSTOSH_REGISTER {
    auto t = reflect::type<Player>("Player", "player");
    t PUSTOSH_PLAYER_FIELD(mainworld) PUSTOSH_PLAYER_FIELD(laboratories);
    t PUSTOSH_PLAYER_FIELD(uikilllist) PUSTOSH_PLAYER_FIELD(uifonar) PUSTOSH_PLAYER_FIELD(uiarmor)
        PUSTOSH_PLAYER_FIELD(uibioback) PUSTOSH_PLAYER_FIELD(uibiobar) PUSTOSH_PLAYER_FIELD(uibio)
        PUSTOSH_PLAYER_FIELD(uichest) PUSTOSH_PLAYER_FIELD(uifixedjoystick) PUSTOSH_PLAYER_FIELD(uihpback)
        PUSTOSH_PLAYER_FIELD(uihpbar) PUSTOSH_PLAYER_FIELD(uihp) PUSTOSH_PLAYER_FIELD(uiinfected)
        PUSTOSH_PLAYER_FIELD(uiinjured) PUSTOSH_PLAYER_FIELD(uirradiated) PUSTOSH_PLAYER_FIELD(uihungerwar)
        PUSTOSH_PLAYER_FIELD(uithirstwar) PUSTOSH_PLAYER_FIELD(uiradback) PUSTOSH_PLAYER_FIELD(uiradbar)
        PUSTOSH_PLAYER_FIELD(uirrad) PUSTOSH_PLAYER_FIELD(uireload) PUSTOSH_PLAYER_FIELD(uishot)
        PUSTOSH_PLAYER_FIELD(uiitembuttons) PUSTOSH_PLAYER_FIELD(uibullets) PUSTOSH_PLAYER_FIELD(uitalkbuttons)
        PUSTOSH_PLAYER_FIELD(uibasebuttons) PUSTOSH_PLAYER_FIELD(uipause);
    t PUSTOSH_PLAYER_FIELD(medicon) PUSTOSH_PLAYER_FIELD(iscanmedicon);
    t PUSTOSH_PLAYER_FIELD(bolota1) PUSTOSH_PLAYER_FIELD(bolota2) PUSTOSH_PLAYER_FIELD(kordon1)
        PUSTOSH_PLAYER_FIELD(kordon2) PUSTOSH_PLAYER_FIELD(svalka1) PUSTOSH_PLAYER_FIELD(svalka2)
        PUSTOSH_PLAYER_FIELD(dolina1) PUSTOSH_PLAYER_FIELD(dolina2) PUSTOSH_PLAYER_FIELD(agroprom1)
        PUSTOSH_PLAYER_FIELD(agroprom2);
    t PUSTOSH_PLAYER_FIELD(armor);
    t PUSTOSH_PLAYER_FIELD(chest) PUSTOSH_PLAYER_FIELD(respawntime) PUSTOSH_PLAYER_FIELD(speed)
        PUSTOSH_PLAYER_FIELD(jumpForce) PUSTOSH_PLAYER_FIELD(moveInput) PUSTOSH_PLAYER_FIELD(joystick)
        PUSTOSH_PLAYER_FIELD(deadrespawning) PUSTOSH_PLAYER_FIELD(rb) PUSTOSH_PLAYER_FIELD(isGrounded)
        PUSTOSH_PLAYER_FIELD(feetPos) PUSTOSH_PLAYER_FIELD(checkRadius);
    t.property<std::vector<std::string>>(
        "whatIsGround", [](const Player& p) { return maskToNames(p.whatIsGround); },
        [](Player& p, const std::vector<std::string>& names) { p.whatIsGround = namesToMask(names); });
    t PUSTOSH_PLAYER_FIELD(vpokoe) PUSTOSH_PLAYER_FIELD(scopebutton) PUSTOSH_PLAYER_FIELD(anim)
        PUSTOSH_PLAYER_FIELD(ekrantime) PUSTOSH_PLAYER_FIELD(poss) PUSTOSH_PLAYER_FIELD(main)
        PUSTOSH_PLAYER_FIELD(hands) PUSTOSH_PLAYER_FIELD(itembuttons) PUSTOSH_PLAYER_FIELD(HealthBar)
        PUSTOSH_PLAYER_FIELD(Healthfill) PUSTOSH_PLAYER_FIELD(BioBar) PUSTOSH_PLAYER_FIELD(Biofill)
        PUSTOSH_PLAYER_FIELD(RadBar) PUSTOSH_PLAYER_FIELD(Radfill) PUSTOSH_PLAYER_FIELD(ranenAA)
        PUSTOSH_PLAYER_FIELD(radiatonAA) PUSTOSH_PLAYER_FIELD(infectedAA) PUSTOSH_PLAYER_FIELD(injuredekran)
        PUSTOSH_PLAYER_FIELD(injuredCondition) PUSTOSH_PLAYER_FIELD(normalCondition)
        PUSTOSH_PLAYER_FIELD(runningCondition) PUSTOSH_PLAYER_FIELD(deadint) PUSTOSH_PLAYER_FIELD(deadCondition)
        PUSTOSH_PLAYER_FIELD(deadCondition1) PUSTOSH_PLAYER_FIELD(deadCondition2)
        PUSTOSH_PLAYER_FIELD(deadCondition3) PUSTOSH_PLAYER_FIELD(money) PUSTOSH_PLAYER_FIELD(moneytext)
        PUSTOSH_PLAYER_FIELD(hungerbar) PUSTOSH_PLAYER_FIELD(hungerfill) PUSTOSH_PLAYER_FIELD(thirstbar)
        PUSTOSH_PLAYER_FIELD(thirstfill) PUSTOSH_PLAYER_FIELD(ds);
    t PUSTOSH_PLAYER_FIELD(neutralspawn) PUSTOSH_PLAYER_FIELD(militaryspawn) PUSTOSH_PLAYER_FIELD(militaryspawn1)
        PUSTOSH_PLAYER_FIELD(csspawn) PUSTOSH_PLAYER_FIELD(csspawn1) PUSTOSH_PLAYER_FIELD(banspawn)
        PUSTOSH_PLAYER_FIELD(banspawn1) PUSTOSH_PLAYER_FIELD(freespawn) PUSTOSH_PLAYER_FIELD(freespawn1)
        PUSTOSH_PLAYER_FIELD(dutyspawn) PUSTOSH_PLAYER_FIELD(dutyspawn1);
    t PUSTOSH_PLAYER_FIELD(csspawnp) PUSTOSH_PLAYER_FIELD(csspawn1p) PUSTOSH_PLAYER_FIELD(militaryspawnp)
        PUSTOSH_PLAYER_FIELD(militaryspawn1p) PUSTOSH_PLAYER_FIELD(banspawnp) PUSTOSH_PLAYER_FIELD(banspawn1p)
        PUSTOSH_PLAYER_FIELD(freespawnp) PUSTOSH_PLAYER_FIELD(freespawn1p) PUSTOSH_PLAYER_FIELD(dutyspawnp)
        PUSTOSH_PLAYER_FIELD(dutyspawn1p);
    t PUSTOSH_PLAYER_FIELD(hungerwar) PUSTOSH_PLAYER_FIELD(thirstwar) PUSTOSH_PLAYER_FIELD(puzirMG)
        PUSTOSH_PLAYER_FIELD(puzirBolota) PUSTOSH_PLAYER_FIELD(isdead) PUSTOSH_PLAYER_FIELD(insafezone);

    t.op("NormalCondition", &Player::NormalCondition)
        .op("RunningCondition", &Player::RunningCondition)
        .op("InjuredCondition", &Player::InjuredCondition)
        .op("DeadCondition", &Player::DeadCondition)
        .op("Umiraet", &Player::Umiraet)
        .op("RespawningEkran", &Player::RespawningEkran)
        .op("MenuDispatch", &Player::MenuDispatch)
        .op("SpawnPositions", &Player::SpawnPositions)
        .op("Respawn", &Player::Respawn)
        .op("Isdeadfalse", &Player::Isdeadfalse);
    for (const RespawnChoice& c : kRespawnChoices)
        t.op(c.op, std::function<void(Player&)>([&c](Player& p) { chooseRespawn(p, c.flag); }));
}

#undef PUSTOSH_PLAYER_FIELD

}  // namespace pustosh
