#include "state/world_pickup.hpp"

#include "platform/physics/collider.hpp"
#include "platform/scene/scene.hpp"
#include "state/take_buttons.hpp"

namespace pustosh {

void WorldPickup::start() { invoke("DesGO", kLifetime); }

void WorldPickup::update(float) {
    if (alreadyTaken()) DesGO();
}

void WorldPickup::takeButton(Collider& other, bool on) {
    if (!other.compareTag("Player")) return;
    GameObject* holder = scene().findWithTag(buttonTag());
    if (!holder) return;
    if (auto* b = holder->getComponent<ButtonSetActive>()) {
        if (on)
            b->ActiveOn();
        else
            b->ActiveOff();
        return;
    }
    // A holder without the take-button component shows and hides its own children.
    for (GameObject* c : holder->children()) c->setActive(on);
}

void WorldPickup::onTriggerEnter(Collider& other) { takeButton(other, true); }
void WorldPickup::onTriggerExit(Collider& other) { takeButton(other, false); }

void WorldPickup::DesGO() { scene().destroy(&gameObject()); }

}  // namespace pustosh
