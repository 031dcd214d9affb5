/*
 * Opens and closes list panels, keeping a boolean beside each panel and playing a sound in either
 * direction. CButton handles one panel and also deals with the inventory found through the "hud4"
 * tag, while FButton manages three panels that exclude one another. Both start() methods hide the
 * panels and clear the flags together, because the toggles trust the flag and never ask the panel
 * itself.
 */
#include "trade/list_buttons.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/late_bound.hpp"
#include "world/show.hpp"

namespace pustosh {

using world::show;

void CButton::start() {
    sopen = false;
    show(fspisok, false);
}

void CButton::SOpen() {
    if (sopen) {
        show(fspisok, false);
        sopen = false;
        world::play(close);
        return;
    }
    show(fspisok, true);
    sopen = true;
    world::play(open);
    // The inventory is bound afresh at each opening, so no reference to it is kept between
    // presses.
    LateBound inventory;
    inventory.bind(scene().findWithTag("hud4"), "Inventory");
    closeInventoryIfOpen(inventory, true);
}

void FButton::start() {
    for (size_t i = 0; i < panels.size(); ++i) {
        flags[i] = false;
        show(panels[i], false);
    }
}

void FButton::toggle(size_t panel) {
    if (flags[panel]) {
        show(panels[panel], false);
        flags[panel] = false;
        world::play(close);
        return;
    }
    show(panels[panel], true);
    flags[panel] = true;
    world::play(open);
    // Each opening closes its predecessor, so at most one other panel is open and the loop can
    // stop at the first match. With panel 0 open, toggle(2) shows panel 2, then hides panel 0,
    // playing the open sound and then the close sound.
    for (size_t other = 0; other < panels.size(); ++other) {
        // Skipping the panel itself matters: its flag was set just above, and it would otherwise
        // close again at once.
        if (other == panel || !flags[other]) continue;
        show(panels[other], false);
        flags[other] = false;
        world::play(close);
        break;
    }
}

PUSTOSH_REGISTER {
    reflect::type<CButton>("CButton", "trade")
        .field("fspisok", &CButton::fspisok)
        .field("open", &CButton::open)
        .field("close", &CButton::close)
        .field("sopen", &CButton::sopen)
        .op("SOpen", &CButton::SOpen);
    static const char* const kPanels[] = {"fspisok", "mspisok", "tspisok"};
    static const char* const kFlags[] = {"sopen", "mopen", "topen"};
    auto f = reflect::type<FButton>("FButton", "trade");
    for (size_t i = 0; i < 3; ++i) {
        // The name arrays follow the indices passed to toggle(): 1 stands for "mspisok", "mopen"
        // and MOpen() alike.
        f.property<Ref<GameObject>>(
            kPanels[i], [i](const FButton& b) { return b.panels[i]; },
            [i](FButton& b, const Ref<GameObject>& v) { b.panels[i] = v; });
        f.property<bool>(
            kFlags[i], [i](const FButton& b) { return b.flags[i]; },
            [i](FButton& b, const bool& v) { b.flags[i] = v; });
    }
    f.field("open", &FButton::open)
        .field("close", &FButton::close)
        .op("SOpen", &FButton::SOpen)
        .op("MOpen", &FButton::MOpen)
        .op("TOpen", &FButton::TOpen);
}

}  // namespace pustosh
