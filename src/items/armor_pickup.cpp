#include "items/armor_pickup.hpp"

#include "items/armor_changer.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "state/take_buttons.hpp"

namespace pustosh {

constexpr float kSuitPickupLifetime = 60.0f;

void SuitPickup::start() { invoke("DesGO", kSuitPickupLifetime); }

void SuitPickup::update(float) {
    if (!selector_)
        if (GameObject* p = scene().findWithTag("Player")) selector_ = Ref<ArmorChanger>(p->getComponent<ArmorChanger>());
    if (ArmorChanger* a = selector_.get(); a && a->worn(suit_)) DesGO();
}

void SuitPickup::takeButton(Collider& other, bool on) {
    if (!other.compareTag("Player")) return;
    GameObject* holder = scene().findWithTag(kSuits[suit_].buttonTag);
    ButtonSetActive* b = holder ? holder->getComponent<ButtonSetActive>() : nullptr;
    if (!b) return;
    if (on)
        b->ActiveOn();
    else
        b->ActiveOff();
}

void SuitPickup::onTriggerEnter(Collider& other) { takeButton(other, true); }
void SuitPickup::onTriggerExit(Collider& other) { takeButton(other, false); }

void SuitPickup::DesGO() { scene().destroy(&gameObject()); }

PUSTOSH_REGISTER {
    for (int i = 0; i < kSuitCount; ++i)
        reflect::type<SuitPickup>(kSuits[i].pickupClass, "items", [i] { return std::make_unique<SuitPickup>(i); })
            .op("DesGO", &SuitPickup::DesGO);
}

}  // namespace pustosh
