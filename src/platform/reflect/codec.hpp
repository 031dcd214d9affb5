#pragma once
// How each field type travels to and from JSON. Scene data, scenarios and `describe` share these.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/reflect/json_read.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/template.hpp"

namespace pustosh {

// RGBA colour, each channel 0..1. Written in data as [r, g, b] or [r, g, b, a] or "#rrggbb[aa]".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Reference to a template, written in data as the template's name.
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace pustosh

namespace pustosh::reflect {

template <class T, class = void>
struct Codec;

[[noreturn]] void typeMismatch(const std::string& expected, const json& got);
std::string objectPath(const GameObject* o);
Color parseColor(const json& j);

template <>
struct Codec<int> {
    static std::string name() { return "int"; }
    static json get(const int& v) { return v; }
    static void set(int& v, const json& j, RefContext&) { v = toInt(j); }
};

template <>
struct Codec<float> {
    static std::string name() { return "float"; }
    static json get(const float& v) { return v; }
    static void set(float& v, const json& j, RefContext&) { v = toFloat(j); }
};

template <>
struct Codec<double> {
    static std::string name() { return "double"; }
    static json get(const double& v) { return v; }
    static void set(double& v, const json& j, RefContext&) { v = toDouble(j); }
};

template <>
struct Codec<bool> {
    static std::string name() { return "bool"; }
    static json get(const bool& v) { return v; }
    static void set(bool& v, const json& j, RefContext&) {
        if (!j.is_boolean()) typeMismatch("true or false", j);
        v = j.get<bool>();
    }
};

template <>
struct Codec<std::string> {
    static std::string name() { return "string"; }
    static json get(const std::string& v) { return v; }
    static void set(std::string& v, const json& j, RefContext&) {
        if (!j.is_string()) typeMismatch("a string", j);
        v = j.get<std::string>();
    }
};

template <>
struct Codec<glm::vec2> {
    static std::string name() { return "vec2"; }
    static json get(const glm::vec2& v) { return json::array({v.x, v.y}); }
    static void set(glm::vec2& v, const json& j, RefContext&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            typeMismatch("[x, y]", j);
        v = {toFloat(j[0]), toFloat(j[1])};
    }
};

template <>
struct Codec<glm::vec3> {
    static std::string name() { return "vec3"; }
    static json get(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
    static void set(glm::vec3& v, const json& j, RefContext&) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) typeMismatch("[x, y, z]", j);
        for (auto& e : j)
            if (!e.is_number()) typeMismatch("[x, y, z]", j);
        v = {toFloat(j[0]), toFloat(j[1]), j.size() == 3 ? toFloat(j[2]) : 0.0f};
    }
};

template <>
struct Codec<Color> {
    static std::string name() { return "color"; }
    static json get(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
    static void set(Color& c, const json& j, RefContext&) { c = parseColor(j); }
};

// Object reference: a path from the roots of the file, or null.
template <>
struct Codec<Ref<GameObject>> {
    static std::string name() { return "object"; }
    static json get(const Ref<GameObject>& r) { return r ? json(objectPath(r.get())) : json(nullptr); }
    static void set(Ref<GameObject>& r, const json& j, RefContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!j.is_string()) typeMismatch("an object path", j);
        GameObject* o = ctx.object(j.get<std::string>());
        if (!o) throw DataError("no object at path '" + j.get<std::string>() + "'");
        r = Ref<GameObject>(o);
    }
};

// Component reference: the path of the object that carries it.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>>> {
    static std::string name() {
        auto* t = Registry::instance().find(std::type_index(typeid(T)));
        return "component:" + (t ? t->name : std::string("?"));
    }
    static json get(const Ref<T>& r) { return r ? json(objectPath(&r->gameObject())) : json(nullptr); }
    static void set(Ref<T>& r, const json& j, RefContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!j.is_string()) typeMismatch("an object path", j);
        GameObject* o = ctx.object(j.get<std::string>());
        if (!o) throw DataError("no object at path '" + j.get<std::string>() + "'");
        T* c = o->getComponent<T>();
        if (!c)
            throw DataError("object '" + j.get<std::string>() + "' has no " + name().substr(10) +
                            " component");
        r = Ref<T>(c);
    }
};

template <>
struct Codec<TemplateRef> {
    static std::string name() { return "template"; }
    static json get(const TemplateRef& t) { return t ? json(t->name()) : json(nullptr); }
    static void set(TemplateRef& t, const json& j, RefContext& ctx) {
        if (j.is_null()) {
            t.reset();
            return;
        }
        if (!j.is_string()) typeMismatch("a template name", j);
        t = ctx.templ(j.get<std::string>());
        if (!t) throw DataError("no template named '" + j.get<std::string>() + "'");
    }
};

template <class E>
struct Codec<std::vector<E>> {
    static std::string name() { return "list<" + Codec<E>::name() + ">"; }
    static json get(const std::vector<E>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(Codec<E>::get(e));
        return a;
    }
    static void set(std::vector<E>& v, const json& j, RefContext& ctx) {
        if (!j.is_array()) typeMismatch("a list", j);
        std::vector<E> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<E>::set(out[i], j[i], ctx);
            } catch (const DataError& e) {
                throw DataError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(out);
    }
};

// std::vector<bool> packs its bits, so it is read and written element by element.
template <>
struct Codec<std::vector<bool>> {
    static std::string name() { return "list<bool>"; }
    static json get(const std::vector<bool>& v) {
        json a = json::array();
        for (bool e : v) a.push_back(e);
        return a;
    }
    static void set(std::vector<bool>& v, const json& j, RefContext& ctx) {
        if (!j.is_array()) typeMismatch("a list", j);
        std::vector<bool> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            bool e = false;
            try {
                Codec<bool>::set(e, j[i], ctx);
            } catch (const DataError& err) {
                throw DataError("item " + std::to_string(i) + ": " + err.what());
            }
            out[i] = e;
        }
        v = std::move(out);
    }
};

// Walks the object and component references a value holds, always in the same order, calling
// f(ref) for each Ref<U>. kAny is false for types that can hold none. A type whose codec resolves
// object paths but that has no walk here is noticed by FieldInfo::prepare, which counts the
// paths resolved, and such a field is read from data for every copy instead.
template <class T, class = void>
struct RefWalk {
    static constexpr bool kAny = false;
    template <class F>
    static void walk(T&, F&) {}
};

template <class T>
struct RefWalk<Ref<T>, std::enable_if_t<std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>>> {
    static constexpr bool kAny = true;
    template <class F>
    static void walk(Ref<T>& r, F& f) {
        f(r);
    }
};

template <class E>
struct RefWalk<std::vector<E>> {
    static constexpr bool kAny = RefWalk<E>::kAny;
    template <class F>
    static void walk(std::vector<E>& v, F& f) {
        if constexpr (kAny)
            for (auto& e : v) RefWalk<E>::walk(e, f);
    }
};

// The references of a kept field value, noted as positions in a template's creation order
// (the object, and for a component reference the component's place on it), so a copy of the
// value can be pointed at a new instance's own objects.
class RefSlots {
  public:
    // Notes every reference `value` holds and clears it there. False when one is not an indexed
    // object, or when fewer were found than the codec resolved paths (the value hides some).
    template <class M>
    bool note(M& value, const ObjectIndex& index, int resolved) {
        Noter n{index, slots_};
        RefWalk<M>::walk(value, n);
        return n.ok && n.found == resolved;
    }
    // Points the references of `value`, a copy of the noted value, at `objects`.
    template <class M>
    void relink(M& value, GameObject* const* objects) const {
        Relinker r{slots_, objects};
        RefWalk<M>::walk(value, r);
    }
    bool empty() const { return slots_.empty(); }

  private:
    struct Slot {
        int object;     // -1: a null reference
        int component;  // -1: the object itself
    };
    std::vector<Slot> slots_;

    struct Noter {
        const ObjectIndex& index;
        std::vector<Slot>& out;
        bool ok = true;
        int found = 0;
        template <class U>
        void operator()(Ref<U>& r) {
            U* p = r.get();
            r.reset();
            if (!p) {
                out.push_back({-1, -1});
                return;
            }
            ++found;
            if constexpr (std::is_same_v<U, GameObject>) {
                const int i = index.indexOf(p);
                ok = ok && i >= 0;
                out.push_back({i, -1});
            } else {
                const GameObject& o = p->gameObject();
                const int i = index.indexOf(&o);
                int k = -1;
                for (size_t c = 0; c < o.components().size(); ++c)
                    if (o.components()[c].get() == static_cast<const Component*>(p)) k = static_cast<int>(c);
                ok = ok && i >= 0 && k >= 0;
                out.push_back({i, k});
            }
        }
    };

    struct Relinker {
        const std::vector<Slot>& slots;
        GameObject* const* objects;
        size_t next = 0;
        template <class U>
        void operator()(Ref<U>& r) {
            const Slot& s = slots[next++];
            if (s.object < 0) {
                r.reset();
                return;
            }
            GameObject* o = objects[s.object];
            if constexpr (std::is_same_v<U, GameObject>)
                r = Ref<GameObject>(o);
            else
                r = Ref<U>(dynamic_cast<U*>(o->components()[static_cast<size_t>(s.component)].get()));
        }
    };
};

// What a kept value of a type that cannot hold references notes: nothing (and no path may have
// been resolved for it).
struct NoRefSlots {
    template <class M>
    bool note(M&, const ObjectIndex&, int resolved) {
        return resolved == 0;
    }
    template <class M>
    void relink(M&, GameObject* const*) const {}
    bool empty() const { return true; }
};

template <class M>
using RefSlotsFor = std::conditional_t<RefWalk<M>::kAny, RefSlots, NoRefSlots>;

}  // namespace pustosh::reflect
