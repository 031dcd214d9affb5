#pragma once
// A named operation bound in data: a button's press, an animation event's target.
// Written as {"object": "Player", "component": "Player", "op": "Jump"}; "component" may be
// left out to take the first component of the object that has the operation. Checked at load.
#include <string>

#include "platform/reflect/codec.hpp"

namespace pustosh {

struct OpBinding {
    Ref<GameObject> object;
    std::string component;  // empty: the first component with the operation
    std::string op;
    // Calls the operation if the object still exists; returns false when nothing was called.
    bool fire() const;
};

}  // namespace pustosh

namespace pustosh::reflect {

template <>
struct Codec<OpBinding> {
    static std::string name() { return "binding"; }
    static json get(const OpBinding& b);
    static void set(OpBinding& b, const json& j, RefContext& ctx);
};

template <>
struct RefWalk<OpBinding> {
    static constexpr bool kAny = true;
    template <class F>
    static void walk(OpBinding& b, F& f) {
        f(b.object);
    }
};

}  // namespace pustosh::reflect
