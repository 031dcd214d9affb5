/*
 * Reaches components by type, operation and field name through the reflection registry. bind
 * stores a reference, and each later call looks the name up again on the component's registered
 * type, falling back to a harmless result when a step finds nothing. closeInventoryIfOpen is built
 * from these calls.
 */
#include "player/late_bound.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {

// Setting a field requires a reference resolver; a plain boolean names no object or template, so
// this one resolves nothing.
struct NoRefs : reflect::RefContext {
    GameObject* object(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
};

// Null covers an unbound handle, a component without a type and an unknown field alike, so callers
// need one check.
const reflect::FieldInfo* fieldOf(const Component* c, std::string_view name) {
    return c && c->type() ? c->type()->field(name) : nullptr;
}

}  // namespace

void LateBound::bind(GameObject* object, std::string_view typeName) {
    c_ = Ref<Component>(object ? object->getComponent(typeName) : nullptr);
}

bool LateBound::call(std::string_view op) const {
    Component* c = get();
    const reflect::OpInfo* o = c && c->type() ? c->type()->op(op) : nullptr;
    if (!o) return false;
    // The empty array stands for an empty argument list.
    o->call(*c, nlohmann::json::array());
    return true;
}

bool LateBound::getBool(std::string_view field, bool fallback) const {
    const reflect::FieldInfo* f = fieldOf(get(), field);
    if (!f) return fallback;
    nlohmann::json v = f->get(*get());
    // A field that exists but is not boolean also gives the fallback.
    return v.is_boolean() ? v.get<bool>() : fallback;
}

void LateBound::setBool(std::string_view field, bool value) const {
    const reflect::FieldInfo* f = fieldOf(get(), field);
    if (!f) return;
    NoRefs refs;
    f->set(*get(), value, refs);
}

GameObject* LateBound::getObject(std::string_view field) const {
    const reflect::FieldInfo* f = fieldOf(get(), field);
    if (!f) return nullptr;
    nlohmann::json v = f->get(*get());
    // An object reference reads as a string, which the component's own scene then looks up; other
    // values give null.
    return v.is_string() ? get()->scene().find(v.get<std::string>()) : nullptr;
}

bool callIfPresent(GameObject* object, std::string_view typeName, std::string_view op) {
    LateBound h;
    h.bind(object, typeName);
    return h.call(op);
}

bool closeInventoryIfOpen(const LateBound& inventory, bool playClosingSound) {
    // An unbound handle reads as closed, so nothing below runs. Past this point the result is true
    // even if the panel or sound is absent.
    if (!inventory.getBool("inventoryOn")) return false;
    inventory.setBool("inventoryOn", false);
    if (GameObject* panel = inventory.getObject("inventory")) panel->setActive(false);
    if (playClosingSound)
        if (GameObject* sound = inventory.getObject("inventarCO"))
            if (auto* source = sound->getComponent<AudioSource>()) source->play();
    return true;
}

}  // namespace pustosh
