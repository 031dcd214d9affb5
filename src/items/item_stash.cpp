/*
 * Keeps one item lying in the world: start lays the first, and update watches the reference to it
 * and schedules a single Restock by name once it is gone.
 */
#include "items/item_stash.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

void ItemStash::start() {
    Restock();
}

void ItemStash::Restock() {
    pending_ = false;
    if (items.empty()) return;
    if (next < 0 || static_cast<size_t>(next) >= items.size()) next = 0;
    const TemplateRef& t = items[static_cast<size_t>(next)];
    // Advances even past an empty template reference, so such an entry costs one more wait and
    // doesn't stall the cycle. With 3 items, 2 wraps to 0.
    next = (next + 1) % static_cast<int>(items.size());
    if (t)
        laid_ = Ref<GameObject>(
            scene().instantiate(*t, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

void ItemStash::update(float) {
    if (pending_ || items.empty()) return;
    const GameObject* o = laid_.get();
    if (o && !o->pendingRemoval()) return;
    pending_ = true;
    invoke("Restock", restock);
}

PUSTOSH_REGISTER {
    reflect::type<ItemStash>("ItemStash", "items")
        .field("items", &ItemStash::items)
        .field("restock", &ItemStash::restock)
        .field("next", &ItemStash::next)
        .op("Restock", &ItemStash::Restock);
}

}  // namespace pustosh
