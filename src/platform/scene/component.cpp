/*
 * Answers a component's questions through its owner and passes enabling and delayed calls on to
 * the scene. Most of it needs the owner that GameObject::attach() sets, so a constructor must not
 * use it.
 */
#include "platform/scene/component.hpp"

#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "<unregistered>";
    return type_ ? type_->name : unnamed;
}

bool Component::isActiveAndEnabled() const { return enabled_ && !removed_ && owner_->activeInHierarchy(); }

// The flag changes before the scene is told, so code run from that call already reads the new
// state.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on)
        scene().enableComponent(*this);
    else
        scene().disableComponent(*this);
}

void Component::invoke(std::string_view operation, float seconds) { scene().schedule(*this, operation, seconds); }

}  // namespace pustosh
