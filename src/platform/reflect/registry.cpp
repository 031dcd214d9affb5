/*
 * Holds the program's tables of component types and static fields, and reads, writes and calls
 * members of a component by name with JSON values. add() files a type under both its data name and
 * its C++ class, and the lookups serve from those tables. Lookups answer an unknown name with
 * null, while getField, setField and callOperation throw DataError for it. The colour parser and
 * mismatch message used by the codecs are here as well.
 */
#include "platform/reflect/registry.hpp"

#include "platform/reflect/json_read.hpp"

#include <algorithm>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh::reflect {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on the first call, so it is ready for code that registers types during static
// initialisation, whatever order that runs in.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

TypeInfo& Registry::add(TypeInfo info) {
    // Copied out because info is moved from below, while both are still needed for the index and
    // the message.
    auto name = info.name;
    auto cpp = info.cppType;
    // Indexing creates an empty slot for a new name, so a filled slot means the name is taken.
    auto& slot = types_[name];
    if (slot) throw std::logic_error("component type '" + name + "' registered twice");
    // The new slot is already counted in size(), hence the - 1: the first type gets serial 0, the
    // second 1.
    info.serial = static_cast<std::uint32_t>(types_.size() - 1);
    // The TypeInfo lives in its own allocation, so the pointer kept in byCpp_ and the returned
    // reference stay valid as more types are added.
    slot = std::make_unique<TypeInfo>(std::move(info));
    byCpp_.emplace(cpp, slot.get());  // the first name registered for a class wins
    return *slot;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byCpp_.find(t);
    return it == byCpp_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t.get());
    return out;
}

StaticField& Registry::addStatic(StaticField f) {
    auto name = f.name;
    // emplace leaves an existing entry as it is, so a second registration throws without
    // disturbing the first.
    auto [it, inserted] = statics_.emplace(name, std::move(f));
    if (!inserted) throw std::logic_error("static field '" + name + "' registered twice");
    return it->second;
}

const StaticField* Registry::findStatic(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

std::vector<const StaticField*> Registry::statics() const {
    std::vector<const StaticField*> out;
    for (auto& [n, f] : statics_) out.push_back(&f);
    return out;
}

void Registry::resetStatics() {
    // Fields are reset before the hooks run, so a hook sees the static fields already reset. Hooks
    // run in the order they were added and stay registered for the next reset.
    for (auto& [n, f] : statics_) f.reset();
    for (auto& h : resetHooks_) h();
}

void Registry::addResetHook(std::function<void()> hook) {
    resetHooks_.push_back(std::move(hook));
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
    const TypeInfo* t = find(name);
    // Null for an unknown name and also for a type registered without a factory, so callers must
    // check the result.
    return t && t->factory ? t->factory() : nullptr;
}

json Registry::describe() const {
    json types = json::array();
    for (auto& [name, t] : types_) {
        json fields = json::array();
        for (auto& f : t->fields) fields.push_back({{"name", f.name}, {"type", f.typeText()}});
        json ops = json::array();
        for (auto& o : t->ops) {
            // An operation without parameters is listed as a bare name, one with them as an object
            // holding "name" and "params", so a reader of this output must accept both forms.
            if (o.params.empty())
                ops.push_back(o.name);
            else
                ops.push_back({{"name", o.name}, {"params", o.params}});
        }
        types.push_back({{"name", name}, {"module", t->module}, {"fields", fields}, {"operations", ops}});
    }
    json statics = json::array();
    for (auto& [name, f] : statics_) statics.push_back({{"name", name}, {"type", f.type}});
    return {{"components", types}, {"statics", statics}};
}

const json& noArguments() {
    static const json none = json::array();
    return none;
}

void callOperation(Component& c, std::string_view op, const json& args) {
    // A component without type information is treated like one that lacks the operation. Whatever
    // the operation itself throws passes through to the caller; OpBinding::fire relies on that to
    // log it.
    const TypeInfo* t = c.type();
    const OpInfo* o = t ? t->op(op) : nullptr;
    if (!o) throw DataError("component '" + c.typeName() + "' has no operation '" + std::string(op) + "'");
    o->call(c, args);
}

json getField(const Component& c, std::string_view field) {
    const TypeInfo* t = c.type();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) throw DataError("component '" + c.typeName() + "' has no field '" + std::string(field) + "'");
    return f->get(c);
}

void setField(Component& c, std::string_view field, const json& value, RefContext& refs) {
    const TypeInfo* t = c.type();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) throw DataError("component '" + c.typeName() + "' has no field '" + std::string(field) + "'");
    // Puts the field's name in front of the codec's message, so a bad list element can read "field
    // 'points': item 2: expected a number, got true".
    try {
        f->set(c, value, refs);
    } catch (const DataError& e) {
        throw DataError("field '" + std::string(field) + "': " + e.what());
    }
}

void typeMismatch(const std::string& expected, const json& got) {
    throw DataError("expected " + expected + ", got " + excerpt(got));
}

std::string objectPath(const GameObject* o) {
    return o ? o->path() : std::string();
}

Color parseColor(const json& j) {
    Color c;
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The '#' is optional, so "ff8000" and "#ff8000" give the same colour.
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) typeMismatch("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        // Reads the two hex digits at i as one channel. In "ff8000" the pairs are 255, 128 and 0,
        // giving 1, about 0.502 and 0, and alpha is 1 because there is no fourth pair.
        auto hex = [&](size_t i) {
            unsigned v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                unsigned d = (ch >= '0' && ch <= '9')   ? unsigned(ch - '0')
                             : (ch >= 'a' && ch <= 'f') ? unsigned(ch - 'a' + 10)
                             : (ch >= 'A' && ch <= 'F') ? unsigned(ch - 'A' + 10)
                                                        : 99u;
                // 99 marks a character that is no hex digit; real digits reach at most 15.
                if (d > 15) typeMismatch("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
                v = v * 16 + d;
            }
            return static_cast<float>(v) / 255.0f;
        };
        c.r = hex(0);
        c.g = hex(2);
        c.b = hex(4);
        c.a = s.size() == 8 ? hex(6) : 1.0f;
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        typeMismatch("a colour [r, g, b(, a)] or \"#rrggbb\"", j);
    for (auto& e : j)
        if (!e.is_number()) typeMismatch("a colour [r, g, b(, a)]", j);
    auto channel = [&](size_t i) {
        const double v = j[i].get<double>();
        // Channels in a list are not scaled from 0..255, so [255, 128, 0] is refused. The test is
        // made on the double, before narrowing, and its negated form refuses NaN too.
        if (!(v >= 0.0 && v <= 1.0)) typeMismatch("colour channels from 0 to 1", j);
        return static_cast<float>(v);
    };
    c.r = channel(0);
    c.g = channel(1);
    c.b = channel(2);
    c.a = j.size() == 4 ? channel(3) : 1.0f;
    return c;
}

}  // namespace pustosh::reflect
