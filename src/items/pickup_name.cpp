/*
 * Counts the player's colliders inside the trigger and, while there are any, asks the scene's
 * effects to draw the name again each frame.
 */
#include "items/pickup_name.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/fx.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
bool isPlayer(const Collider& c) { return c.tag() == "Player"; }
}  // namespace

void PickupName::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) ++inside_;
}

void PickupName::onTriggerExit(Collider& other) {
    // The floor at zero keeps an exit without a counted entry, as after onDisable cleared the
    // count, from making it negative and hiding the name at the next entry.
    if (isPlayer(other) && inside_ > 0) --inside_;
}

void PickupName::onDisable() { inside_ = 0; }

void PickupName::update(float) {
    if (inside_ <= 0 || text.empty()) return;
    const GameObject* drawn = &gameObject();
    for (const GameObject* c : gameObject().children())
        if (c->name == "Look") drawn = c;
    const glm::vec3 p = drawn->transform().position();
    Fx::of(scene()).label(scene(), text, {p.x, p.y + height});
}

PUSTOSH_REGISTER {
    reflect::type<PickupName>("PickupName", "items")
        .field("text", &PickupName::text)
        .field("height", &PickupName::height);
}

}  // namespace pustosh
