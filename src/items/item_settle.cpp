#include "items/item_settle.hpp"

#include "platform/physics/physics_world.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void ItemSettle::start() {
    // The ray starts a little above the object, so ground it was made on is found at once.
    constexpr float kLift = 0.1f;
    const glm::vec3 at = transform().position();
    static const unsigned ground = LayerTable::instance().mask({"Ground"});
    const RaycastHit hit =
        scene().physics().raycast({at.x, at.y + kLift}, {0.0f, -1.0f}, reach + kLift, ground, false);
    const float drop = hit ? hit.distance - kLift : 0.0f;
    if (drop < 0.02f) return;
    for (GameObject* c : gameObject().children())
        c->transform().setPosition(c->transform().position() - glm::vec3(0.0f, drop, 0.0f));
}

PUSTOSH_REGISTER {
    reflect::type<ItemSettle>("ItemSettle", "items").field("reach", &ItemSettle::reach);
}

}  // namespace pustosh
