/*
 * Changes the owner of a base along two paths that meet in transferTo(). CaptureBegin() starts the
 * player's capture, update() advances it each frame and calls Capture() once the bar is full.
 * NPCCapture() also runs on each update but needs no progress, only soldiers in the zone and a
 * player who is dead or at the right distance. Both paths walk a fixed order of owners and take
 * the first one that qualifies and does not hold the base yet. transferTo() then moves the soldier
 * cap, markers, smoke and flags together.
 */
#include "factions/bases.hpp"

#include <cmath>
#include <span>

#include "factions/joinfactions.hpp"
#include "npc/npc_regulator.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "trade/merch_open.hpp"

namespace pustosh {

namespace {

using O = BaseOwner;

// Who the player's capture gives the base to, first match wins.
constexpr O kPlayerCaptureOrder[] = {O::CS, O::Bandit, O::Freedom, O::Duty, O::Military, O::Merc, O::Neutral};
// Whose soldiers take the base, first match wins; soldiers never make a base neutral.
constexpr O kSoldierCaptureOrder[] = {O::CS, O::Bandit, O::Freedom, O::Duty, O::Military, O::Merc};
// Whose cap a change of owner lowers: the first set flag in this order.
constexpr O kOldOwnerOrder[] = {O::Military, O::CS, O::Bandit, O::Freedom, O::Duty, O::Merc};

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// The first owner in `order` whose membership is set while the base's flag is not.
const BaseOwnerRow* firstCapturable(const Bases& b, const joinfactions& j, std::span<const O> order) {
    // Owners that already hold the base are passed over, so a player with several memberships can
    // still capture: on a CS base, with csb and dutyb set, CS is skipped and Duty is returned.
    for (O o : order) {
        const BaseOwnerRow& row = ownerRow(o);
        if (j.*row.member && !(b.*row.flag)) return &row;
    }
    return nullptr;
}

}  // namespace

// Looked up on each call rather than stored, so a change of the player reference or its components
// takes effect at once. Callers must handle null.
const joinfactions* Bases::membership() const {
    GameObject* p = player.get();
    return p ? p->getComponent<joinfactions>() : nullptr;
}

Player* Bases::playerComponent() const {
    GameObject* p = player.get();
    return p ? p->getComponent<Player>() : nullptr;
}

BaseOwner Bases::owner() const {
    for (const BaseOwnerRow& row : kBaseOwners)
        if (this->*row.flag) return row.owner;
    return O::Neutral;
}

// The ownership flags are left alone, so a base begins with the owner its fields were given.
// Without a regulator object captures still work, but no cap is moved.
void Bases::start() {
    show(poloska, false);
    iscapturestarted = false;
    captureprogress = 0.0f;
    baseregulator = Obj(scene().findWithTag("NPCRegulator"));
}

void Bases::CaptureBegin() {
    const joinfactions* j = membership();
    // Owner when no membership of the player's is missing from the base (no membership at all
    // counts as owner everywhere).
    const bool alreadyOwner = !j || !firstCapturable(*this, *j, kPlayerCaptureOrder);
    if (alreadyOwner) {
        show(alreadyowner, true);
        // The string is the name under which the operation is registered at the end of the file,
        // so the two must change together.
        invoke("Alreadyowner", kAlreadyOwnerSeconds);
        return;
    }
    show(poloska, true);
    // captureprogress is not reset here, so pressing the control again during a capture loses
    // nothing.
    iscapturestarted = true;
    show(capturebarobj, true);
}

void Bases::Alreadyowner() {
    show(alreadyowner, false);
}

void Bases::update(float) {
    if (capturebarobj)
        if (Image* fill = capturebar.get()) fill->fillAmount = captureprogress;
    if (iscapturestarted) {
        const Player* p = playerComponent();
        // Progress stands still, without falling back, while the player's health is zero. At the
        // default speed of 0.005 the bar needs about 200 updates, some 3.3 seconds at 60 per
        // second.
        if (p && p->Healthfill > 0.0f) captureprogress += capturespeed;
        if (captureprogress >= 1.0f) {
            // Capture() chooses the owner afresh, because soldiers may have changed it while the
            // bar was filling. The bar is reset even if nothing was left to capture.
            Capture();
            iscapturestarted = false;
            show(capturebarobj, false);
            show(poloska, false);
            captureprogress = 0.0f;
        }
    }
    // Runs after the player's capture, so soldiers who qualify in the same frame have the last
    // word.
    NPCCapture();
}

// `newOwner` must not hold the base already: its own flag is skipped when a cap is lowered, yet
// its cap would still rise by 5. Both callers check this first.
void Bases::transferTo(BaseOwner newOwner) {
    NPCRegulator* reg = nullptr;
    if (GameObject* r = baseregulator.get()) reg = r->getComponent<NPCRegulator>();
    // Has to run before the flags are rewritten below, as they tell who the old owner was. Neutral
    // is not in this order, so going from CS to Duty moves 5 points, while going from neutral to
    // Duty only adds 5.
    for (O o : kOldOwnerOrder) {
        if (o == newOwner || !(this->*ownerRow(o).flag)) continue;
        if (reg) reg->*ownerRow(o).cap -= kCapTransfer;
        break;
    }
    const BaseOwnerRow& n = ownerRow(newOwner);
    for (const BaseOwnerRow& row : kBaseOwners) {
        // Comparing addresses works because ownerRow() returns a reference into kBaseOwners
        // itself. Hiding the others before showing the new owner's objects keeps an object shared
        // by two rows visible.
        if (&row == &n) continue;
        show(this->*row.marker, false);
        show(this->*row.smoke, false);
    }
    show(this->*n.marker, true);
    show(this->*n.smoke, true);
    for (const BaseOwnerRow& row : kBaseOwners) this->*row.flag = &row == &n;
    if (reg && n.cap) reg->*n.cap += kCapTransfer;
}

void Bases::Capture() {
    const joinfactions* j = membership();
    if (!j) return;
    const BaseOwnerRow* n = firstCapturable(*this, *j, kPlayerCaptureOrder);
    // Returning here also withholds the reward, which is paid only after a real change of owner.
    if (!n) return;
    transferTo(n->owner);
    if (Player* p = playerComponent()) p->money += reward;
}

void Bases::NPCCapture() {
    const MerchOpen* zone = gameObject().getComponent<MerchOpen>();
    if (!zone) return;
    GameObject* p = player.get();
    if (!p) return;
    const glm::vec3 a = p->transform().position();
    const glm::vec3 b = transform().position();
    // The distance is taken in the x and y plane only; a difference in z does not count.
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const Player* pc = p->getComponent<Player>();
    const bool dead = pc && pc->Healthfill <= 0.0f;
    // Both limits are exclusive: an offset of (30, 40) gives 50 and blocks the soldiers, (60, 80)
    // gives 100 and lets them in. A dead player lifts the limits, and one without a Player
    // component counts as alive.
    if (!(d > kNearSoldierCapture && d < kFarSoldierCapture) && !dead) return;
    for (O o : kSoldierCaptureOrder) {
        const BaseOwnerRow& row = ownerRow(o);
        if (zone->*row.present && !(this->*row.flag)) {
            transferTo(o);
            return;
        }
    }
}

// Takes the registered name from the member itself, so renaming a field also renames it for
// whatever looks it up by name.
#define PUSTOSH_BASES_FIELD(f) .field(#f, &Bases::f)

PUSTOSH_REGISTER {
    auto t = reflect::type<Bases>("Bases", "factions");
    t PUSTOSH_BASES_FIELD(militaryachiv) PUSTOSH_BASES_FIELD(banditachiv) PUSTOSH_BASES_FIELD(csachiv)
        PUSTOSH_BASES_FIELD(freeachiv) PUSTOSH_BASES_FIELD(dutyachiv) PUSTOSH_BASES_FIELD(mercachiv)
            PUSTOSH_BASES_FIELD(neutralachiv);
    t PUSTOSH_BASES_FIELD(militarysmoke) PUSTOSH_BASES_FIELD(banditsmoke) PUSTOSH_BASES_FIELD(cssmoke)
        PUSTOSH_BASES_FIELD(freesmoke) PUSTOSH_BASES_FIELD(dutysmoke) PUSTOSH_BASES_FIELD(mercsmoke)
            PUSTOSH_BASES_FIELD(neutralsmoke);
    t PUSTOSH_BASES_FIELD(militaryachivb) PUSTOSH_BASES_FIELD(banditachivb) PUSTOSH_BASES_FIELD(csachivb)
        PUSTOSH_BASES_FIELD(freeachivb) PUSTOSH_BASES_FIELD(dutyachivb) PUSTOSH_BASES_FIELD(mercachivb)
            PUSTOSH_BASES_FIELD(neutralachivb);
    t PUSTOSH_BASES_FIELD(poloska) PUSTOSH_BASES_FIELD(iscapturestarted) PUSTOSH_BASES_FIELD(capturebarobj)
        PUSTOSH_BASES_FIELD(capturebar) PUSTOSH_BASES_FIELD(captureprogress) PUSTOSH_BASES_FIELD(capturespeed)
            PUSTOSH_BASES_FIELD(reward) PUSTOSH_BASES_FIELD(player) PUSTOSH_BASES_FIELD(alreadyowner)
                PUSTOSH_BASES_FIELD(baseregulator);
    t.op("CaptureBegin", &Bases::CaptureBegin)
        .op("Capture", &Bases::Capture)
        .op("NPCCapture", &Bases::NPCCapture)
        .op("Alreadyowner", &Bases::Alreadyowner);
}

#undef PUSTOSH_BASES_FIELD

}  // namespace pustosh
