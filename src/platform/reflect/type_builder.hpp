#pragma once
// Registration helpers. Next to a component class:
//
//   PUSTOSH_REGISTER {
//       reflect::type<Player>("Player", "player")
//           .field("speed", &Player::speed)
//           .op("Umiraet", &Player::Umiraet);
//   }
//
// Families (twenty firearms, twenty-five suits) register several names for one class from a
// table: reflect::type<Firearm>(row.name, "weapons", [row] { return std::make_unique<Firearm>(row); }).
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/reflect/codec.hpp"
#include "platform/reflect/registry.hpp"

namespace pustosh::reflect {

// Counts the object paths a codec resolves, so a kept value hiding references is noticed.
class CountingRefs : public RefContext {
  public:
    explicit CountingRefs(RefContext& inner) : inner_(inner) {}
    int resolved() const { return resolved_; }
    GameObject* object(std::string_view path) override {
        GameObject* o = inner_.object(path);
        if (o) ++resolved_;
        return o;
    }
    std::shared_ptr<const Template> templ(std::string_view name) override { return inner_.templ(name); }

  private:
    RefContext& inner_;
    int resolved_ = 0;
};

// A member's value as data left it, copied into each new copy of a template.
template <class T, class M>
struct PreparedMember final : PreparedValue {
    PreparedMember(M T::*m, const M& v) : member(m), value(v) {}
    M T::*member;
    M value;
    [[no_unique_address]] RefSlotsFor<M> refs;
    void apply(Component& c, GameObject* const* objects) const override {
        M& dst = static_cast<T&>(c).*member;
        dst = value;
        if constexpr (RefWalk<M>::kAny) refs.relink(dst, objects);
    }
    std::size_t bytes() const override { return sizeof(*this); }
    PreparedValue* moveTo(void* at) override { return new (at) PreparedMember(std::move(*this)); }
    bool linksObjects() const override { return !refs.empty(); }
};

// A value read from data once, handed to a property's setter for each new copy of a template.
template <class T, class M>
struct PreparedProperty final : PreparedValue {
    PreparedProperty(std::function<void(T&, const M&)> s, M v) : set(std::move(s)), value(std::move(v)) {}
    std::function<void(T&, const M&)> set;
    M value;
    [[no_unique_address]] RefSlotsFor<M> refs;
    void apply(Component& c, GameObject* const* objects) const override {
        if constexpr (RefWalk<M>::kAny && std::is_copy_constructible_v<M>) {
            if (!refs.empty()) {
                M linked = value;
                refs.relink(linked, objects);
                set(static_cast<T&>(c), linked);
                return;
            }
        }
        (void)objects;
        set(static_cast<T&>(c), value);
    }
    std::size_t bytes() const override { return sizeof(*this); }
    PreparedValue* moveTo(void* at) override { return new (at) PreparedProperty(std::move(*this)); }
    bool linksObjects() const override { return !refs.empty(); }
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec<M>::name();
        f.typeName = [] { return Codec<M>::name(); };
        f.get = [member](const Component& c) { return Codec<M>::get(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const json& j, RefContext& ctx) {
            Codec<M>::set(static_cast<T&>(c).*member, j, ctx);
        };
        if constexpr (std::is_copy_constructible_v<M> && std::is_copy_assignable_v<M>)
            f.prepare = [member](Component& c, const json& j, RefContext& ctx,
                                 const ObjectIndex& index) -> std::unique_ptr<PreparedValue> {
                M& m = static_cast<T&>(c).*member;
                CountingRefs counting(ctx);
                Codec<M>::set(m, j, counting);
                auto kept = std::make_unique<PreparedMember<T, M>>(member, m);
                if (!kept->refs.note(kept->value, index, counting.resolved())) return nullptr;
                return kept;
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (for values kept elsewhere).
    template <class M>
    TypeBuilder& property(std::string name, std::function<M(const T&)> get,
                          std::function<void(T&, const M&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec<M>::name();
        f.typeName = [] { return Codec<M>::name(); };
        f.get = [get](const Component& c) { return Codec<M>::get(get(static_cast<const T&>(c))); };
        f.set = [set](Component& c, const json& j, RefContext& ctx) {
            M v{};
            Codec<M>::set(v, j, ctx);
            set(static_cast<T&>(c), v);
        };
        if constexpr (std::is_move_constructible_v<M> &&
                      (!RefWalk<M>::kAny || std::is_copy_constructible_v<M>))
            f.prepare = [set](Component& c, const json& j, RefContext& ctx,
                              const ObjectIndex& index) -> std::unique_ptr<PreparedValue> {
                M v{};
                CountingRefs counting(ctx);
                Codec<M>::set(v, j, counting);
                set(static_cast<T&>(c), v);
                auto kept = std::make_unique<PreparedProperty<T, M>>(set, std::move(v));
                if (!kept->refs.note(kept->value, index, counting.resolved())) return nullptr;
                return kept;
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The same through a getter and a setter of the class or of a base (`&T::mass, &T::setMass`):
    // the field's type is the setter's parameter type.
    template <class B, class G, class S>
        requires std::is_base_of_v<B, T>
    TypeBuilder& property(std::string name, G (B::*get)() const, void (B::*set)(S)) {
        using M = std::remove_cvref_t<S>;
        return property<M>(
            std::move(name), [get](const T& c) -> M { return (c.*get)(); },
            [set](T& c, const M& v) { (c.*set)(v); });
    }

    // Refuses values of the field just added with any number outside [lo, hi] (each element of
    // a vector or list), with a message giving the range.
    TypeBuilder& within(double lo, double hi) {
        FieldInfo& f = info_.fields.back();
        f.set = [set = f.set, lo, hi](Component& c, const json& j, RefContext& ctx) {
            checkWithin(j, lo, hi);
            set(c, j, ctx);
        };
        if (f.prepare)
            f.prepare = [prepare = f.prepare, lo, hi](Component& c, const json& j, RefContext& ctx,
                                                      const ObjectIndex& index) {
                checkWithin(j, lo, hi);
                return prepare(c, j, ctx, index);
            };
        return *this;
    }

    template <class C, class R, class... A>
    TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = std::move(name);
        (o.params.push_back(Codec<std::decay_t<A>>::name()), ...);
        o.call = [fn, opName = o.name](Component& c, const json& args) {
            constexpr size_t n = sizeof...(A);
            if (n == 0 && (args.is_null() || (args.is_array() && args.empty()))) {
                invokeWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
                return;
            }
            if (!args.is_array() || args.size() != n)
                throw DataError("operation '" + opName + "' takes " + std::to_string(n) + " argument(s)");
            invokeWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // An operation written as a lambda taking the component (for operations that differ per
    // family member only by data).
    TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
        OpInfo o;
        o.name = std::move(name);
        o.call = [fn](Component& c, const json&) { fn(static_cast<T&>(c)); };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // Template copies of this class are made by copy construction from a prototype that each
    // template builds once from its data, instead of a new component whose fields are set one by
    // one. Only for a class whose copy constructor gives the copy its own identity (creation
    // numbers taken anew; registrations, physics records and links left unset, as a prototype
    // never attached has them) and whose field setters change nothing but the component's own
    // members while it is not attached. Fields holding references to the copy's objects are
    // still set on each copy; such a component, or one whose class is not this one exactly,
    // keeps the field-by-field path.
    TypeBuilder& copiedFromPrototype() {
        static_assert(std::is_copy_constructible_v<T>, "a class copied from prototypes needs a copy constructor");
        info_.copy = [](const Component& prototype) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(prototype));
        };
        return *this;
    }

    // Copies the fields and operations of an already registered base class.
    TypeBuilder& inherits(std::string_view baseName) {
        const TypeInfo* b = Registry::instance().find(baseName);
        if (!b) throw std::logic_error("base type '" + std::string(baseName) + "' is not registered yet");
        info_.fields.insert(info_.fields.begin(), b->fields.begin(), b->fields.end());
        info_.ops.insert(info_.ops.begin(), b->ops.begin(), b->ops.end());
        return *this;
    }

    TypeInfo& info() { return info_; }

  private:
    TypeInfo& info_;

    struct NoRefs : RefContext {
        GameObject* object(std::string_view) override { return nullptr; }
        std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
    };

    template <class C, class R, class... A, size_t... I>
    static void invokeWith(T& self, R (C::*fn)(A...), const json& args, std::index_sequence<I...>) {
        NoRefs refs;
        std::tuple<std::decay_t<A>...> values;
        ((Codec<std::decay_t<A>>::set(std::get<I>(values), args[I], refs)), ...);
        (void)refs;
        (self.*fn)(std::get<I>(values)...);
    }
};

template <class T>
TypeBuilder<T> type(std::string name, std::string module = "engine",
                    std::function<std::unique_ptr<Component>()> factory = nullptr) {
    TypeInfo info;
    info.name = std::move(name);
    info.module = std::move(module);
    info.cppType = std::type_index(typeid(T));
    info.cppClass = &typeid(T);
    if (factory)
        info.factory = std::move(factory);
    else if constexpr (std::is_default_constructible_v<T>)
        info.factory = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(Registry::instance().add(std::move(info)));
}

// Registers a program-wide static field as "Class.field".
template <class M>
void staticField(std::string name, M* variable) {
    StaticField f;
    f.name = std::move(name);
    f.type = Codec<M>::name();
    M initial = *variable;
    f.get = [variable] { return Codec<M>::get(*variable); };
    f.set = [variable](const json& j) {
        struct NoRefs : RefContext {
            GameObject* object(std::string_view) override { return nullptr; }
            std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
        } refs;
        Codec<M>::set(*variable, j, refs);
    };
    f.reset = [variable, initial] { *variable = initial; };
    Registry::instance().addStatic(std::move(f));
}

}  // namespace pustosh::reflect

#define PUSTOSH_CONCAT_I(a, b) a##b
#define PUSTOSH_CONCAT(a, b) PUSTOSH_CONCAT_I(a, b)
#define PUSTOSH_REGISTER_AS(fn)                                                  \
    static void fn();                                                            \
    [[maybe_unused]] static const bool PUSTOSH_CONCAT(fn, _done) = (fn(), true); \
    static void fn()
#define PUSTOSH_REGISTER PUSTOSH_REGISTER_AS(PUSTOSH_CONCAT(pustosh_register_, __COUNTER__))
