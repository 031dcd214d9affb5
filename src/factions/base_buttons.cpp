/*
 * Gives each window reference of BaseButtons a pair of named operations, one that shows the
 * window's object and one that hides it. The table kBaseWindowOps ties the two names to a member
 * pointer, and the registration at the end walks it to build the handlers, while the fields are
 * registered by hand. A handler reads the reference when it runs, so after start() has replaced
 * basebandit0 the same operations act on the new object.
 */
#include "factions/base_buttons.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

// Controls are bound to these strings, so a changed spelling here cuts off the controls that use
// the old one.
const BaseWindowOps kBaseWindowOps[12] = {
    {"WindowBMZOpen", "WindowBMZClose", &BaseButtons::basemilitary0},
    {"WindowBMOOpen", "WindowBMOClose", &BaseButtons::basemilitary1},
    {"WindowCSZOpen", "WindowCSZClose", &BaseButtons::basecs0},
    {"WindowCSOOpen", "WindowCSOClose", &BaseButtons::basecs1},
    {"WindowBandtiZOpen", "WindowBanditZClose", &BaseButtons::basebandit0},
    {"WindowBandtiOOpen", "WindowBanditOClose", &BaseButtons::basebandit1},
    {"WindowFreedomZOpen", "WindowFreedomZClose", &BaseButtons::basefreedom0},
    {"WindowFreedomOOpen", "WindowFreedomOClose", &BaseButtons::basefreedom1},
    {"WindowDutyZOpen", "WindowDutyZClose", &BaseButtons::baseduty0},
    {"WindowDutyOOpen", "WindowDutyOClose", &BaseButtons::baseduty1},
    {"WindowMercsZOpen", "WindowMercsZClose", &BaseButtons::basemercs0},
    {"WindowMercsOOpen", "WindowMercsOClose", &BaseButtons::basemercs1},
};

void BaseButtons::start() {
    // Only active objects are found by tag, and the windows start hidden: without a shown "bb0"
    // object the window set in the scene stays, rather than leaving the Bandit window unreachable.
    if (GameObject* bb0 = scene().findWithTag("bb0")) basebandit0 = Obj(bb0);
}

PUSTOSH_REGISTER {
    auto t = reflect::type<BaseButtons>("BaseButtons", "factions");
    t.field("basemilitary0", &BaseButtons::basemilitary0)
        .field("basemilitary1", &BaseButtons::basemilitary1)
        .field("basecs0", &BaseButtons::basecs0)
        .field("basecs1", &BaseButtons::basecs1)
        .field("basebandit0", &BaseButtons::basebandit0)
        .field("basebandit1", &BaseButtons::basebandit1)
        .field("basefreedom0", &BaseButtons::basefreedom0)
        .field("basefreedom1", &BaseButtons::basefreedom1)
        .field("baseduty0", &BaseButtons::baseduty0)
        .field("baseduty1", &BaseButtons::baseduty1)
        .field("basemercs0", &BaseButtons::basemercs0)
        .field("basemercs1", &BaseButtons::basemercs1);
    for (const BaseWindowOps& w : kBaseWindowOps) {
        // The handlers outlive this loop. Holding the row by reference is sound because the table
        // has static storage, but `on` must be copied, as it is a parameter that ends when set()
        // returns.
        auto set = [&w](bool on) {
            return std::function<void(BaseButtons&)>([&w, on](BaseButtons& b) {
                // A window reference that yields no object makes the operation do nothing.
                if (GameObject* g = (b.*w.window).get()) g->setActive(on);
            });
        };
        t.op(w.open, set(true));
        t.op(w.close, set(false));
    }
}

}  // namespace pustosh
