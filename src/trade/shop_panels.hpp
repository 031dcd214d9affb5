#pragma once
// The shop's tab switch (`Shop`: six panels, one shown at a time) and the per-weapon skin panels
// (`SkinsList`: one panel per loadout gun code, the loadout gun's shown at creation).
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

class Shop : public Component {
  public:
    static constexpr int kPanels = 6;
    std::array<Ref<GameObject>, kPanels> panels;  // weapons, armor, cases, bundles, cards, radcoins

    void Show(int i);  // shows panel i and hides the other five
    // Creation: the weapons panel.
    void start() override;
};

class SkinsList : public Component {
  public:
    static constexpr int kPanels = 17;
    std::array<Ref<GameObject>, kPanels> panels;  // by gun code: pm, glock, mpf ... mfc

    void Show(int code);  // shows that gun's panel and hides the other sixteen
    // Creation: the panel of PlayerDispatch.gun (a code outside 0..16 changes nothing).
    void start() override;
};

}  // namespace pustosh
