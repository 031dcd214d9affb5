#pragma once
// Dresses a weapon model in its chosen skin: up to three skin objects, one shown at a time (none
// for the standard look). `SkinManager` has no creation behaviour; the per-weapon managers
// (`aksuskinmanager`, `mkaskinmanager`, `mpfskinmanager` …) show the skin chosen in the game
// state record when they are created.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

struct SkinManagerKind {
    const char* name;
    int skins;          // 3 or 1
    const int* chosen;  // PlayerDispatch skin index, or null (no creation behaviour)
};

class SkinManager : public Component {
  public:
    explicit SkinManager(const SkinManagerKind* kind = nullptr);
    std::array<Ref<GameObject>, 3> skins;  // skin1, skin2, skin3

    void StandardSkin();
    // Shows skin k (1..3) and hides the others.
    void ShowSkin(int k);

    // Creation: the chosen skin, if any.
    void start() override;

  private:
    const SkinManagerKind* kind_;
};

}  // namespace pustosh
