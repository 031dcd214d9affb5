/*
 * Chooses which of three objects the Mercenaries' entry shows, from the unlock flag and the number
 * of artifact kinds found.
 */
#include "progression/merc_offer.hpp"

#include "platform/reflect/type_builder.hpp"
#include "progression/art_dispatch.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

int artKindsFound() {
    int n = 0;
    // Kinds count, not pieces: five of kind 1 and one of kind 3 give 2.
    for (int k = 1; k <= kArtKinds; ++k) n += artCount(k) > 0 ? 1 : 0;
    return n;
}

void ArtMercOffer::start() {
    Refresh();
}

void ArtMercOffer::Refresh() {
    const bool unlocked = ArtDipatch::merc;
    const bool reached = artKindsFound() >= need;
    // The three conditions exclude each other, so one object is shown at a time, and an unlock
    // outranks the count.
    setShown(done, unlocked);
    setShown(offer, !unlocked && reached);
    setShown(locked, !unlocked && !reached);
}

PUSTOSH_REGISTER {
    reflect::type<ArtMercOffer>("ArtMercOffer", "progression")
        .field("need", &ArtMercOffer::need)
        .field("offer", &ArtMercOffer::offer)
        .field("locked", &ArtMercOffer::locked)
        .field("done", &ArtMercOffer::done)
        .op("Refresh", &ArtMercOffer::Refresh);
}

}  // namespace pustosh
