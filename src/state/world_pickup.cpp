#include "state/world_pickup.hpp"

#include "platform/physics/collider.hpp"
#include "platform/scene/scene.hpp"
#include "state/take_buttons.hpp"
#include "weapons/hit_feedback.hpp"

namespace pustosh {

void WorldPickup::start() { invoke("DesGO", kLifetime); }

void WorldPickup::update(float) {
    if (!alreadyTaken()) return;
    // Taken by the player standing here (not a copy of what the player already carries).
    if (playerInside_) {
        const glm::vec3 at = transform().position();
        feedback::sound(scene(), "pickup", {at.x, at.y}, 0.6f);
    }
    DesGO();
}

void WorldPickup::takeButton(bool on) {
    GameObject* holder = scene().findWithTag(buttonTag());
    if (!holder) return;
    if (auto* b = holder->getComponent<ButtonSetActive>()) {
        if (on)
            b->hold();
        else
            b->release();
        return;
    }
    // A holder without the take-button component shows and hides its own children.
    for (GameObject* c : holder->children()) c->setActive(on);
}

void WorldPickup::leave() {
    if (!playerInside_) return;
    playerInside_ = false;
    takeButton(false);
}

void WorldPickup::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player") || playerInside_) return;
    playerInside_ = true;
    takeButton(true);
}

void WorldPickup::onTriggerExit(Collider& other) {
    if (other.compareTag("Player")) leave();
}

void WorldPickup::onDisable() { leave(); }

void WorldPickup::DesGO() { scene().destroy(&gameObject()); }

}  // namespace pustosh
