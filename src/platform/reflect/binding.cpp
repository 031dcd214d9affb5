/*
 * Turns an operation named in data into a call on a live component, and converts such a binding to
 * and from JSON. Loading resolves the object path and confirms that a component there offers the
 * operation; firing searches the components again by name, because no component pointer is kept. A
 * target that has gone since loading therefore makes fire() return false.
 */
#include "platform/reflect/binding.hpp"

#include <spdlog/spdlog.h>

namespace pustosh {

namespace {
Component* findTarget(GameObject& o, const std::string& component, const std::string& op) {
    for (auto& c : o.components()) {
        if (!c->type() || !c->alive()) continue;
        if (!component.empty() && c->type()->name != component) continue;
        // A component without the operation does not end the search, so a later one of the same
        // type may still answer.
        if (c->type()->op(op)) return c.get();
    }
    return nullptr;
}
}  // namespace

bool OpBinding::fire() const {
    GameObject* o = object.get();
    if (!o) return false;
    Component* c = findTarget(*o, component, op);
    if (!c) return false;
    // A std::exception from the operation is logged and stops here, so the caller gets false just
    // as when no target was found.
    try {
        reflect::callOperation(*c, op);
    } catch (const std::exception& e) {
        spdlog::error("{}.{} on '{}' failed: {}", c->typeName(), op, o->path(), e.what());
        return false;
    }
    return true;
}

}  // namespace pustosh

namespace pustosh::reflect {

json Codec<OpBinding>::get(const OpBinding& b) {
    json j = {{"object", b.object ? json(b.object->path()) : json(nullptr)}, {"op", b.op}};
    if (!b.component.empty()) j["component"] = b.component;
    return j;
}

void Codec<OpBinding>::set(OpBinding& b, const json& j, RefContext& ctx) {
    if (!j.is_object() || !j.contains("object") || !j.contains("op") || !j["object"].is_string() ||
        !j["op"].is_string())
        typeMismatch("{\"object\": path, \"op\": name}", j);
    // Without this check a misspelt "component" would be ignored and the first component with the
    // operation taken instead.
    for (auto& [k, v] : j.items()) {
        (void)v;
        if (k != "object" && k != "op" && k != "component") throw DataError("binding: unknown key '" + k + "'");
    }
    const std::string path = j["object"].get<std::string>();
    GameObject* o = ctx.object(path);
    if (!o) throw DataError("binding: no object at path '" + path + "'");
    // Filled aside and moved into b at the end, so a throw on the way leaves the old binding
    // whole.
    OpBinding out;
    out.object = Ref<GameObject>(o);
    out.op = j["op"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) typeMismatch("a component type name", j["component"]);
        out.component = j["component"].get<std::string>();
        if (!o->getComponent(out.component))
            throw DataError("binding: object '" + path + "' has no component '" + out.component + "'");
    }
    bool found = false;
    for (auto& c : o->components())
        if (c->type() && (out.component.empty() || c->type()->name == out.component) && c->type()->op(out.op))
            found = true;
    if (!found) throw DataError("binding: no operation '" + out.op + "' on object '" + path + "'");
    b = std::move(out);
}

}  // namespace pustosh::reflect
