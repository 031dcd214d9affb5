#pragma once
// Sticks to a soldier: each frame this object moves to the soldier's position; once the soldier
// is gone it stays where it was.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class PravoLevoGo : public Component {
  public:
    Ref<GameObject> soldier;  // the followed point (scene value)

    // Each frame: follows the soldier while it exists.
    void update(float dt) override;
};

}  // namespace pustosh
