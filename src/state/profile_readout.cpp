/*
 * Keeps two text widgets in step with six values held in PlayerDispatch by polling instead of
 * notifications. Each frame update takes a snapshot and compares it with the last one drawn, so
 * the strings are rebuilt only on a change. Refresh takes its own snapshot and can be called at
 * any time.
 */
#include "state/profile_readout.hpp"

#include <array>

#include "platform/reflect/type_builder.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
// Returns a reference into the list or to a static dash, so nothing is copied. With two names,
// codes -1 and 2 both give the dash.
const std::string& nameOf(const std::vector<std::string>& names, int code) {
    static const std::string unknown = "—";
    return code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<size_t>(code)] : unknown;
}
using Shown = std::array<int, 6>;
// Refresh reads this array by position: 0 to 3 are the amounts, 4 the faction code, 5 the gun
// code.
Shown current() {
    return {PlayerDispatch::exp,   PlayerDispatch::money,   PlayerDispatch::bolt,
            PlayerDispatch::coins, PlayerDispatch::faction, PlayerDispatch::gun};
}
}  // namespace

void ProfileReadout::start() {
    Refresh();
}

void ProfileReadout::update(float) {
    const Shown now = current();
    if (!any_ || now != shown_) Refresh();
}

void ProfileReadout::Refresh() {
    const Shown now = current();
    shown_ = now;
    any_ = true;
    if (Text* t = stats.get())
        t->text = "Опыт: " + std::to_string(now[0]) + "   Деньги: " + std::to_string(now[1]) +
                  "   Болты: " + std::to_string(now[2]) + "   Монеты: " + std::to_string(now[3]);
    if (Text* t = loadout.get())
        t->text = "Группировка: " + nameOf(factionNames, now[4]) + "   Оружие: " + nameOf(gunNames, now[5]);
}

PUSTOSH_REGISTER {
    reflect::type<ProfileReadout>("ProfileReadout", "state")
        .field("stats", &ProfileReadout::stats)
        .field("loadout", &ProfileReadout::loadout)
        .field("factionNames", &ProfileReadout::factionNames)
        .field("gunNames", &ProfileReadout::gunNames)
        .op("Refresh", &ProfileReadout::Refresh);
}

}  // namespace pustosh
