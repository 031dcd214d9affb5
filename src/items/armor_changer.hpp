#pragma once
// The suit selector on the player object. The player always wears one of the 25 suits: its seven
// body-part objects are shown and every other suit's are hidden, its worn flag is the one set, and
// its colour tier is the indicator shown. Putting another suit on drops the previous one into
// the world as a pickup at `armorspawn`.
#include <array>

#include "items/armor_table.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class ArmorChanger : public Component {
public:
    struct Suit {
        std::array<Ref<GameObject>, kSuitParts> parts;  // one ... six, hands
        TemplateRef pickup;                             // the dropped suit (zfi ...)
        bool worn = false;                              // the worn flag (zfb ...)
    };

    std::array<Ref<GameObject>, kTierCount> tiers;  // the indicators white ... red
    std::array<Suit, kSuitCount> suits;             // indexed like kSuits
    Ref<GameObject> armorspawn;                     // where dropped suits appear

    // Wear operation: put the suit on; the one worn before is dropped. The worn suit: no-op.
    void wear(int suit);
    // Drop operation: the suit's pickup at armorspawn, turned like the player.
    void drop(int suit);
    // Hide operation: the suit's seven parts off.
    void hide(int suit);
    // Colour operation: that tier's indicator on, the other five off.
    void showTier(SuitTier tier);
    // The default suit, put on at death.
    void KN() { wear(defaultSuit()); }

    bool worn(int suit) const { return suits[static_cast<size_t>(suit)].worn; }
    // The first suit (in field order) whose flag is set, or -1.
    int wornSuit() const;
    // The protection class of the worn flags, tested A to F; None when no protected suit is worn.
    SuitGroup group() const;

    // Creation step: only KN shown and flagged, then the faction's default suit is put on.
    void start() override;

private:
    void showParts(int suit, bool on);
};

}  // namespace pustosh
