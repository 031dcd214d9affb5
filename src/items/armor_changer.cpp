/*
 * Keeps the visible body parts, the worn flags and the tier indicator in step when the player
 * changes suit. start() establishes KN as the worn suit, and wear() makes each later change: it
 * shows the new suit, hides the rest, then drops the one that was flagged before. The flags are
 * the shared state that worn(), wornSuit() and group() read. Suit numbers are used as unchecked
 * indices into both suits and kSuits, so they must lie in 0 to 24.
 */
#include "items/armor_changer.hpp"

#include <functional>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void ArmorChanger::showParts(int suit, bool on) {
    for (const Ref<GameObject>& part : suits[static_cast<size_t>(suit)].parts) setActive(part, on);
}

void ArmorChanger::hide(int suit) { showParts(suit, false); }

void ArmorChanger::showTier(SuitTier tier) {
    const auto shown = static_cast<size_t>(tier);
    for (size_t i = 0; i < tiers.size(); ++i)
        if (i != shown) setActive(tiers[i], false);
    setActive(tiers[shown], true);
}

// With KN (23) worn, wear(17) shows KB, sets its flag, then finds 23 still flagged, spawns the KN
// pickup and clears that flag.
void ArmorChanger::wear(int suit) {
    const auto s = static_cast<size_t>(suit);
    if (!suits[s].worn) {
        showParts(suit, true);
        // The hides run after the show, so each suit needs body-part objects of its own; one
        // shared with another suit would end up hidden.
        for (int other = 0; other < kSuitCount; ++other)
            if (other != suit) hide(other);
        showTier(kSuits[s].tier);
        suits[s].worn = true;
    }
    // For a moment both the new and the previous suit are flagged, which is why the new one is
    // skipped here. The search stops at the first other flagged suit, so one call drops at most
    // one.
    for (int other = 0; other < kSuitCount; ++other) {
        const auto o = static_cast<size_t>(other);
        if (other == suit || !suits[o].worn) continue;
        drop(other);
        suits[o].worn = false;
        break;
    }
}

// Only creates the pickup; the worn flag and the body parts are the caller's concern. Nothing is
// created when the template or the spawn point is missing.
void ArmorChanger::drop(int suit) {
    const TemplateRef& t = suits[static_cast<size_t>(suit)].pickup;
    GameObject* at = armorspawn.get();
    if (!t || !at) return;
    scene().instantiate(*t, at->transform().position(), transform().rotation());
}

int ArmorChanger::wornSuit() const {
    for (int i = 0; i < kSuitCount; ++i)
        if (worn(i)) return i;
    return -1;
}

SuitGroup ArmorChanger::group() const {
    // The class is the outer loop, so the lowest class wins whatever the row order: with ME (F,
    // row 0) and ZF (A, row 1) both flagged the result is A.
    for (int g = 0; g < static_cast<int>(SuitGroup::None); ++g)
        for (int i = 0; i < kSuitCount; ++i)
            if (worn(i) && static_cast<int>(kSuits[i].group) == g) return kSuits[i].group;
    return SuitGroup::None;
}

void ArmorChanger::start() {
    const int kn = defaultSuit();
    for (int i = 0; i < kSuitCount; ++i)
        if (i != kn) hide(i);
    showParts(kn, true);
    // Clears flags loaded with the scene, so that wear() below finds KN as the only previous suit.
    for (Suit& s : suits) s.worn = false;
    suits[static_cast<size_t>(kn)].worn = true;
    // Faction codes 1..6 have a suit of their own; 0 and anything else stay in KN.
    const int faction = PlayerDispatch::faction;
    // Faction 2 leads to wear(17), which also drops the KN suit flagged just above.
    if (faction >= 1 && faction <= 6)
        if (const int own = suitByFaction(faction); own >= 0) wear(own);
}

// The accessors capture their indices by value because they outlive these loops.
PUSTOSH_REGISTER {
    using Op = std::function<void(ArmorChanger&)>;
    auto b = reflect::type<ArmorChanger>("ArmorChanger", "items");
    for (size_t t = 0; t < kTierCount; ++t)
        b.property<Ref<GameObject>>(
            kTierFields[t], [t](const ArmorChanger& a) { return a.tiers[t]; },
            [t](ArmorChanger& a, const Ref<GameObject>& v) { a.tiers[t] = v; });
    for (size_t s = 0; s < kSuitCount; ++s) {
        const std::string prefix = kSuits[s].prefix;
        for (size_t p = 0; p < kSuitParts; ++p)
            b.property<Ref<GameObject>>(
                prefix + kSuitPartFields[p], [s, p](const ArmorChanger& a) { return a.suits[s].parts[p]; },
                [s, p](ArmorChanger& a, const Ref<GameObject>& v) { a.suits[s].parts[p] = v; });
        b.property<TemplateRef>(
            prefix + "i", [s](const ArmorChanger& a) { return a.suits[s].pickup; },
            [s](ArmorChanger& a, const TemplateRef& v) { a.suits[s].pickup = v; });
        b.property<bool>(
            prefix + "b", [s](const ArmorChanger& a) { return a.suits[s].worn; },
            [s](ArmorChanger& a, const bool& v) { a.suits[s].worn = v; });
    }
    b.field("armorspawn", &ArmorChanger::armorspawn);
    for (int s = 0; s < kSuitCount; ++s) {
        b.op(kSuits[s].wear, Op([s](ArmorChanger& a) { a.wear(s); }));
        b.op(kSuits[s].drop, Op([s](ArmorChanger& a) { a.drop(s); }));
        b.op(kSuits[s].hide, Op([s](ArmorChanger& a) { a.hide(s); }));
    }
    for (int t = 0; t < kTierCount; ++t)
        b.op(kTierOps[t], Op([t](ArmorChanger& a) { a.showTier(static_cast<SuitTier>(t)); }));
}

}  // namespace pustosh
