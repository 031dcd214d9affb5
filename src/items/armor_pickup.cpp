/*
 * Answers for one suit, given by its kSuits index, whether the player already wears it and which
 * button belongs to it, and registers one component class name per table row.
 */
#include "items/armor_pickup.hpp"

#include "items/armor_changer.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

bool SuitPickup::alreadyTaken() {
    // The lookup is repeated on later calls until a selector is found; without one the suit counts
    // as not taken.
    if (!selector_)
        if (GameObject* p = scene().findWithTag("Player")) selector_ = Ref<ArmorChanger>(p->getComponent<ArmorChanger>());
    ArmorChanger* a = selector_.get();
    return a && a->worn(suit_);
}

const char* SuitPickup::buttonTag() const { return kSuits[suit_].buttonTag; }

PUSTOSH_REGISTER {
    for (int i = 0; i < kSuitCount; ++i)
        reflect::type<SuitPickup>(kSuits[i].pickupClass, "items", [i] { return std::make_unique<SuitPickup>(i); })
            .op("DesGO", &WorldPickup::DesGO);
}

}  // namespace pustosh
