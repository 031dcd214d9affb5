/*
 * Shows the check mark of the chosen faction and sells an unlock for coins. One table ties each
 * mark's index to its field, its operation and its static flag, and Mark(), start() and the
 * registration all work from it. Being static, the flags outlive the component, which lets start()
 * restore a mark when a new one is created.
 */
#include "trade/faction_marks.hpp"

#include <functional>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
struct MarkRow {
    const char* field;
    const char* op;
    bool* flag;
    const char* flagName;
};
// A row's position is its index in Galochki::marks, so reordering the rows changes which object
// each field and operation reaches.
const MarkRow kMarkRows[Galochki::kMarks] = {
    {"neutral", "Neutral", &Galochki::neutralb, "neutralb"},
    {"cs", "CS", &Galochki::csb, "csb"},
    {"bandit", "Bandit", &Galochki::banditb, "banditb"},
    {"freedom", "Freedom", &Galochki::freedomb, "freedomb"},
    {"duty", "Duty", &Galochki::dutyb, "dutyb"},
    {"military", "Military", &Galochki::militaryb, "militaryb"},
    {"merc", "Merc", &Galochki::mercb, "mercb"},
};
constexpr int kDonatePrice = 50;
}  // namespace

// There is no range check: i must lie between 0 and kMarks - 1.
void Galochki::Mark(int i) {
    for (int m = 0; m < kMarks; ++m)
        if (GameObject* g = marks[m].get()) g->setActive(m == i);
    *kMarkRows[i].flag = true;
}

// Mark() clears no flags, so several can be set. With "cs" (1) and "duty" (4) set, Mark(1) runs
// first and Mark(4) then replaces it.
void Galochki::start() {
    for (int i = 0; i < kMarks; ++i)
        if (*kMarkRows[i].flag) Mark(i);
}

void BuyDonate::Buy() {
    GameObject* lock = block.get();
    // The lock's active state doubles as the record of the purchase. Exactly 50 coins is enough
    // and leaves 0; 49 returns here.
    if (PlayerDispatch::coins < kDonatePrice || (lock && !lock->activeSelf())) return;
    if (lock) lock->setActive(false);
    PlayerDispatch::coins -= kDonatePrice;
}

PUSTOSH_REGISTER {
    for (const MarkRow& r : kMarkRows) reflect::staticField(std::string("Galochki.") + r.flagName, r.flag);
    auto b = reflect::type<Galochki>("Galochki", "trade");
    for (int i = 0; i < Galochki::kMarks; ++i) {
        b.property<Ref<GameObject>>(
            kMarkRows[i].field, [i](const Galochki& g) { return g.marks[i]; },
            [i](Galochki& g, const Ref<GameObject>& v) { g.marks[i] = v; });
        b.op(kMarkRows[i].op, std::function<void(Galochki&)>([i](Galochki& g) { g.Mark(i); }));
    }
    reflect::type<BuyDonate>("BuyDonate", "trade")
        .field("block", &BuyDonate::block)
        .op("Buy", &BuyDonate::Buy);
}

}  // namespace pustosh
