/*
 * Turns the player's trigger contacts and the button operations into showing and hiding objects
 * through world::show. TalkOpen and Trader react to the trigger area, while WindowButtons is
 * driven by its registered operations. That one class is registered once per window table, with
 * row i of the table naming slot i of the array. Opening a window leaves the others as they are,
 * so two can be open together.
 */
#include "trade/trader.hpp"

#include <functional>
#include <span>
#include <string>

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "world/show.hpp"

namespace pustosh {

using world::isPlayer;

namespace {

// Dorod Ere, Bandit, Freedom and Duty traders: a dialogue and a trade window each.
const WindowRow kTalkWindows[] = {
    {"windowcs", "WindowCSOpen", "WindowCSClose"},       {"tradeCS", "TradeCSOpen", "TradeCSClose"},
    {"windowba", "WindowBAOpen", "WindowBAClose"},       {"tradeBA", "TradeBAOpen", "TradeBAClose"},
    {"windowfree", "WindowFreeOpen", "WindowFreeClose"}, {"tradeFree", "TradeFreeOpen", "TradeFreeClose"},
    {"windowduty", "WindowdutyOpen", "WindowdutyClose"}, {"tradeDuty", "TradeDutyOpen", "TradeDutyClose"},
};

// One merchant window per location.
const WindowRow kMerchWindows[] = {
    {"windowbolota", "OpenBolota", "CloseBolota"},
    {"windowsvalka", "OpenSvalka", "CloseSvalka"},
    {"windowdolina", "OpenDolina", "CloseDolina"},
    {"windowagroprom", "OpenAgroprom", "CloseAgroprom"},
};

void registerSet(const char* name, std::span<const WindowRow> rows) {
    auto t = reflect::type<WindowButtons>(name, "trade");
    // The accessors index the array without a check, so a table may have at most kMax rows. They
    // copy i because they run after the loop has ended.
    for (size_t i = 0; i < rows.size(); ++i)
        t.property<Ref<GameObject>>(
            rows[i].field, [i](const WindowButtons& b) { return b.windows[i]; },
            [i](WindowButtons& b, const Ref<GameObject>& v) { b.windows[i] = v; });
    // A four-row table fills slots 0 to 3 and leaves the other slots without a field or an
    // operation.
    for (size_t i = 0; i < rows.size(); ++i) {
        t.op(rows[i].open, std::function<void(WindowButtons&)>([i](WindowButtons& b) { b.open(i); }));
        t.op(rows[i].close, std::function<void(WindowButtons&)>([i](WindowButtons& b) { b.close(i); }));
    }
}

}  // namespace

void TalkOpen::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) world::show(talk, true);
}

void TalkOpen::onTriggerExit(Collider& other) {
    if (isPlayer(other)) world::show(talk, false);
}

void Trader::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) world::show(button, true);
}

void Trader::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    world::show(button, false);
    // Entering again brings back only the button; the window stays closed until something opens
    // it.
    world::show(window, false);
}

void WindowButtons::set(size_t w, bool on) {
    // An index past the last slot is ignored instead of reading outside the array.
    if (w < kMax) world::show(windows[w], on);
}

PUSTOSH_REGISTER {
    reflect::type<TalkOpen>("TalkOpen", "trade").field("talk", &TalkOpen::talk);
    reflect::type<Trader>("Trader", "trade")
        .field("button", &Trader::button)
        .field("window", &Trader::window);
    static_assert(std::size(kTalkWindows) <= WindowButtons::kMax);
    registerSet("TalkButtons", kTalkWindows);
    registerSet("Merch", kMerchWindows);
}

}  // namespace pustosh
