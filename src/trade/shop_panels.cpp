/*
 * Switches between sets of panels by activating one object and deactivating the rest. Each set has
 * a name table whose row number is also the slot in the component's array, so registration can
 * bind row i's field to slot i and its operation to Show(i). Neither component remembers which
 * panel is shown; that lives only in the objects' active state.
 */
#include "trade/shop_panels.hpp"

#include <functional>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
struct PanelName {
    const char* field;
    const char* op;
};
const PanelName kShopPanels[Shop::kPanels] = {{"weapons", "Weapons"}, {"armor", "Armor"},
                                              {"cases", "Cases"},     {"bundles", "Bundles"},
                                              {"cards", "Cards"},     {"radcoins", "Coins"}};
// Row order is the gun code: 0 is pm, 3 is aksu, 16 is mfc. Moving a row would put another gun's
// panel under that code.
const PanelName kSkinPanels[SkinsList::kPanels] = {
    {"pm", "PM"},   {"glock", "GL"}, {"mpf", "MPF"},     {"aksu", "AKSU"},   {"aks", "AKS"}, {"an", "AN"},
    {"mf", "MF"},   {"lka", "LKa"},  {"groza", "Groza"}, {"val", "Val"},     {"vss", "VSS"}, {"pkm", "PKM"},
    {"toz", "TOZ"}, {"svd", "SVD"},  {"msr", "MSR"},     {"gauss", "Gauss"}, {"mfc", "MFC"}};

template <size_t N>
void showOnly(std::array<Ref<GameObject>, N>& panels, int shown) {
    // An index that matches no slot, such as -1, hides every panel that is set.
    for (int i = 0; i < static_cast<int>(N); ++i)
        if (GameObject* g = panels[i].get()) g->setActive(i == shown);
}

template <class T, size_t N>
void registerPanels(reflect::TypeBuilder<T>& b, const PanelName (&names)[N]) {
    for (int i = 0; i < static_cast<int>(N); ++i) {
        b.template property<Ref<GameObject>>(
            names[i].field, [i](const T& t) { return t.panels[i]; },
            [i](T& t, const Ref<GameObject>& v) { t.panels[i] = v; });
        b.op(names[i].op, std::function<void(T&)>([i](T& t) { t.Show(i); }));
    }
}
}  // namespace

void Shop::Show(int i) {
    showOnly(panels, i);
}
void Shop::start() {
    Show(0);
}

void SkinsList::Show(int code) {
    showOnly(panels, code);
}
void SkinsList::start() {
    // Without the range check, a code that fits no panel would hide them all.
    if (PlayerDispatch::gun >= 0 && PlayerDispatch::gun < kPanels) Show(PlayerDispatch::gun);
}

PUSTOSH_REGISTER {
    auto shop = reflect::type<Shop>("Shop", "trade");
    registerPanels(shop, kShopPanels);
    auto skins = reflect::type<SkinsList>("SkinsList", "trade");
    registerPanels(skins, kSkinPanels);
}

}  // namespace pustosh
