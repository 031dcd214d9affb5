#pragma once
// The menu's readout of the game state record: experience and the three currencies, and the
// chosen faction and loadout gun, rewritten whenever one of them changes.
#include <array>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class ProfileReadout : public Component {
  public:
    Ref<Text> stats;                        // "Опыт: 12   Деньги: 300 …"
    Ref<Text> loadout;                      // "Группировка: Свобода   Оружие: АК"
    std::vector<std::string> factionNames;  // scene values, by faction code
    std::vector<std::string> gunNames;      // by gun code

    void start() override;
    void update(float dt) override;
    void Refresh();

  private:
    std::array<int, 6> shown_{};
    bool any_ = false;
};

}  // namespace pustosh
