/*
 * Writes the sign's title into the linked label when the player enters; leaving does not clear it,
 * so the name stays until the label is written again.
 */
#include "player/location_banner.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"

namespace pustosh {

void LocationBanner::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    if (Text* t = label.get()) t->text = title;
}

PUSTOSH_REGISTER {
    reflect::type<LocationBanner>("LocationBanner", "player")
        .field("title", &LocationBanner::title)
        .field("label", &LocationBanner::label);
}

}  // namespace pustosh
