// Where the player comes back after death and how the character is restored: the chosen
// respawn point while its base is held by the player's faction (else the neutral point), and the
// vitals, pistol reserve, suit and display.

#include "factions/base_owners.hpp"
#include "factions/bases.hpp"
#include "factions/joinfactions.hpp"
#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "platform/anim/animator.hpp"
#include "platform/scene/game_object.hpp"
#include "player/hud_elements.hpp"
#include "player/player.hpp"
#include "player/player_rules.hpp"
#include "player/respawn_choice.hpp"
#include "weapons/ammo_count.hpp"

namespace pustosh {

namespace {

using Obj = Player::Obj;

// The suit put on at respawn: the first membership in this order.
struct FactionSuit {
    bool joinfactions::*member;
    const char* suit;
};
constexpr FactionSuit kFactionSuits[] = {
    {&joinfactions::csb, "CSK"},   {&joinfactions::banb, "KB"},      {&joinfactions::freeb, "FK"},
    {&joinfactions::dutyb, "KD"},  {&joinfactions::militaryb, "FM"}, {&joinfactions::neub, "KN"},
    {&joinfactions::mercsb, "ME"},
};

constexpr int kRespawnPistolRounds = 32;

void setActive(const Obj& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

void Player::SpawnPositions() {
    const Obj* target = &neutralspawn;
    for (const RespawnPoint& row : kRespawnPoints) {
        if (!(this->*row.flag)) continue;
        GameObject* b = (this->*row.base).get();
        const Bases* base = b ? b->getComponent<Bases>() : nullptr;
        if (ownedByPlayersFaction(base, gameObject().getComponent<joinfactions>()))
            target = &(this->*row.point);
        break;
    }
    if (GameObject* o = target->get()) placeAt(o->transform().position());
}

void Player::Respawn() {
    // 1. A second of "just came back".
    isdead = true;
    invoke("Isdeadfalse", 1.0f);
    // 2. Vitals.
    Radfill = 0.0f;
    Healthfill = 1.0f;
    hungerfill = 1.0f;
    thirstfill = 1.0f;
    Biofill = 0.0f;
    // 3. A pistol reserve of at least 32.
    if (AmmoCount* ammo = gameObject().getComponent<AmmoCount>(); ammo && ammo->pmammo < kRespawnPistolRounds)
        ammo->pmammo = kRespawnPistolRounds;
    // 4. The character stands up.
    if (Animator* a = anim.get()) a->setBool("isdead", false);
    // 5. Where.
    SpawnPositions();
    // 6. The faction's suit (none: the default suit put on at death stays).
    if (ArmorChanger* suit = armor.get()) {
        if (const joinfactions* j = gameObject().getComponent<joinfactions>()) {
            for (const FactionSuit& row : kFactionSuits) {
                if (!(j->*row.member)) continue;
                suit->wear(suitByCode(row.suit));
                break;
            }
        }
    }
    // 7. Condition icon.
    setActive(normalCondition, true);
    for (const Obj* o : {&injuredCondition, &deadCondition, &deadCondition1, &deadCondition2, &deadCondition3,
                         &runningCondition})
        setActive(*o, false);
    // 8. Hands, item buttons, death screen, speed.
    setActive(hands, true);
    setActive(itembuttons, true);
    if (Animator* d = ds.get()) d->setBool("isdead", false);
    speed = player_rules::kFullSpeed;
    // 9. The display.
    for (auto member : kHudRespawnOrder) setActive(this->*member, true);
}

void Player::Isdeadfalse() {
    isdead = false;
}

}  // namespace pustosh
