/*
 * Reacts to whoever enters, stays in or leaves a base's trigger zone. The collider's tag decides
 * the path: the player switches the merchant window, and a soldier's tag selects a faction flag
 * through a lookup table. Stay events raise playerstay, which lets update() compare the base's
 * owner with the player's faction and offer the respawn button.
 */
#include "trade/merch_open.hpp"

#include <string_view>

#include "factions/base_owners.hpp"
#include "factions/bases.hpp"
#include "factions/joinfactions.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {

// Pairs a tag with a pointer to member, so one lookup serves entry and exit alike and a further
// faction needs only a row and a flag.
struct Presence {
    std::string_view tag;
    bool MerchOpen::*flag;
};
constexpr Presence kPresence[] = {
    {"Military", &MerchOpen::military}, {"CS", &MerchOpen::cs},     {"Bandit", &MerchOpen::bandit},
    {"Freedom", &MerchOpen::freedom},   {"Duty", &MerchOpen::duty}, {"Merc", &MerchOpen::merc},
};

// An unset reference is ignored, so a zone may leave out any of these objects.
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// The result names a member, not a particular object's flag; it has to be applied to an instance,
// as in this->*f. The tag must match exactly, including case.
bool MerchOpen::*presenceFlag(std::string_view tag) {
    for (const Presence& p : kPresence)
        if (p.tag == tag) return p.flag;
    return nullptr;
}

void MerchOpen::start() {
    player = Obj(scene().findWithTag("Player"));
}

void MerchOpen::onTriggerEnter(Collider& other) {
    const std::string_view tag = other.tag();
    // The player is tested first because "Player" is not in the table. For an unlisted tag the
    // pointer is null and the branch is skipped, so such objects change no flag.
    if (tag == "Player") {
        show(merchwindow, true);
    } else if (bool MerchOpen::*f = presenceFlag(tag)) {
        this->*f = true;
    }
}

void MerchOpen::onTriggerStay(Collider& other) {
    if (other.tag() == "Player") playerstay = true;
}

void MerchOpen::onTriggerExit(Collider& other) {
    const std::string_view tag = other.tag();
    if (tag == "Player") {
        show(merchwindow, false);
        show(poloska, false);
        show(setka, false);
        show(spawnbutton, false);
        // The capture is stopped on the object held in tbase, a separate field from the object
        // this component sits on; either it or its Bases may be absent.
        if (GameObject* b = tbase.get())
            if (Bases* base = b->getComponent<Bases>()) base->iscapturestarted = false;
    } else if (bool MerchOpen::*f = presenceFlag(tag)) {
        this->*f = false;
    }
    playerstay = false;
}

void MerchOpen::update(float) {
    if (!playerstay) return;
    // Both components are fetched again each frame, so the ownership test works from what the base
    // and the player hold at that moment.
    const Bases* base = gameObject().getComponent<Bases>();
    GameObject* p = player.get();
    const joinfactions* member = p ? p->getComponent<joinfactions>() : nullptr;
    if (ownedByPlayersFaction(base, member)) show(spawnbutton, true);
}

PUSTOSH_REGISTER {
    reflect::type<MerchOpen>("MerchOpen", "trade")
        .field("merchwindow", &MerchOpen::merchwindow)
        .field("poloska", &MerchOpen::poloska)
        .field("setka", &MerchOpen::setka)
        .field("tbase", &MerchOpen::tbase)
        .field("spawnbutton", &MerchOpen::spawnbutton)
        .field("military", &MerchOpen::military)
        .field("cs", &MerchOpen::cs)
        .field("bandit", &MerchOpen::bandit)
        .field("freedom", &MerchOpen::freedom)
        .field("duty", &MerchOpen::duty)
        .field("merc", &MerchOpen::merc)
        .field("player", &MerchOpen::player)
        .field("playerstay", &MerchOpen::playerstay);
}

}  // namespace pustosh
