/*
 * Turns the faction code in PlayerDispatch into the player's membership when the component wakes.
 * awake() goes through Neutral() or Join(), and both end in apply(), which rewrites every flag,
 * relation and indicator, so nothing of an earlier membership survives. The registered joining
 * operations call Join() with their table row and so take the same path.
 */
#include "factions/joinfactions.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "player/late_bound.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

// apply() recognises the member by the address of its row, so Join() must be given an element of
// this array; a copy would match no row and leave all six factions hostile.
const FactionJoin kFactionJoins[6] = {
    {"CS", 1, &joinfactions::csb, &Fractions::clearsky, &joinfactions::cs, "CSZeroResp"},
    {"Bandits", 2, &joinfactions::banb, &Fractions::bandits, &joinfactions::ban, "BanZeroResp"},
    {"Freedom", 3, &joinfactions::freeb, &Fractions::freedom, &joinfactions::free, "FreeZeroResp"},
    {"Duty", 4, &joinfactions::dutyb, &Fractions::duty, &joinfactions::duty, "DutyZeroResp"},
    {"Military", 5, &joinfactions::militaryb, &Fractions::military, &joinfactions::military, "MilZeroResp"},
    {"Mercs", 6, &joinfactions::mercsb, &Fractions::mercs, &joinfactions::mercs, "MercZeroResp"},
};

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

// Sets one flag (or none), one relation value for the member faction and one for the others,
// and shows one indicator.
void apply(joinfactions& j, const FactionJoin* member, int memberValue, int othersValue) {
    // Relations and the respawn choice go to the referenced player object, or to this object when
    // the reference is unset.
    GameObject* holder = j.player ? j.player.get() : &j.gameObject();
    Fractions* f = holder->getComponent<Fractions>();
    j.neub = member == nullptr;
    for (const FactionJoin& row : kFactionJoins) {
        const bool isMember = &row == member;
        j.*row.flag = isMember;
        // Joining Duty writes 200 to duty and -200 to the other five; without a Fractions
        // component only this write is skipped.
        if (f) f->*row.relation = isMember ? memberValue : othersValue;
        show(j.*row.indicator, isMember);
    }
    show(j.neu, member == nullptr);
    if (member) callIfPresent(holder, "Player", member->respawnOp);
}

}  // namespace

void joinfactions::awake() {
    const int code = PlayerDispatch::faction;
    if (code == 0) {
        Neutral();
        return;
    }
    // A code outside 0 to 6 matches no row, so flags, relations and indicators keep the values
    // they had.
    for (const FactionJoin& row : kFactionJoins)
        if (row.code == code) Join(row);
}

void joinfactions::Neutral() {
    apply(*this, nullptr, -200, -200);
}
void joinfactions::Join(const FactionJoin& faction) {
    apply(*this, &faction, 200, -200);
}

// The operations capture their row by reference, which stays valid because the table has static
// lifetime.
PUSTOSH_REGISTER {
    reflect::type<Fractions>("Fractions", "factions")
        .field("military", &Fractions::military)
        .field("bandits", &Fractions::bandits)
        .field("clearsky", &Fractions::clearsky)
        .field("freedom", &Fractions::freedom)
        .field("duty", &Fractions::duty)
        .field("mercs", &Fractions::mercs);
    auto j = reflect::type<joinfactions>("joinfactions", "factions");
    j.field("csb", &joinfactions::csb)
        .field("neub", &joinfactions::neub)
        .field("banb", &joinfactions::banb)
        .field("freeb", &joinfactions::freeb)
        .field("dutyb", &joinfactions::dutyb)
        .field("mercsb", &joinfactions::mercsb)
        .field("militaryb", &joinfactions::militaryb)
        .field("player", &joinfactions::player)
        .field("cs", &joinfactions::cs)
        .field("neu", &joinfactions::neu)
        .field("ban", &joinfactions::ban)
        .field("free", &joinfactions::free)
        .field("duty", &joinfactions::duty)
        .field("mercs", &joinfactions::mercs)
        .field("military", &joinfactions::military);
    for (const FactionJoin& row : kFactionJoins)
        j.op(row.op, std::function<void(joinfactions&)>([&row](joinfactions& self) { self.Join(row); }));
}

}  // namespace pustosh
