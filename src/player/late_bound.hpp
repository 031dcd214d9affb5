#pragma once
// A handle to a component known only by its registered type name ("WeaponChange",
// "ArmorChanger", "ShotRegulator", "Inventory"): the player calls into behaviours that other
// parts of the game provide. Bound once at creation; while the type is not registered, or the
// object carries no such component, every call does nothing.
#include <string_view>

#include "platform/scene/ref.hpp"

namespace pustosh {

class Component;
class GameObject;

class LateBound {
public:
    // Takes the first component of that type on the object (null object: unbound).
    void bind(GameObject* object, std::string_view typeName);
    void bind(Component* component) { c_ = Ref<Component>(component); }
    Component* get() const { return c_.get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Runs a no-argument operation; false when nothing was called.
    bool call(std::string_view op) const;
    // A boolean field; `fallback` when unbound or the field is missing.
    bool getBool(std::string_view field, bool fallback = false) const;
    void setBool(std::string_view field, bool value) const;
    // The object an object-reference field points at, or null.
    GameObject* getObject(std::string_view field) const;

private:
    Ref<Component> c_;
};

// One-off form of the above: calls `op` of the `typeName` component on `object` if there is one.
bool callIfPresent(GameObject* object, std::string_view typeName, std::string_view op);

// The inventory panel carried by an object (the player's chest): closes it if it is open.
// Returns true when it was open.
bool closeInventoryIfOpen(const LateBound& inventory, bool playClosingSound);

}  // namespace pustosh
