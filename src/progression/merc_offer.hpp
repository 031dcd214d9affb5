#pragma once
// The Mercenaries' offer in the artifact book: once artifacts of `need` different kinds have been
// collected, its control (bound to ArtControl.Merc) is shown; once the faction is unlocked, the
// done mark instead. Evaluated when the book is created and after each press.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

class ArtMercOffer : public Component {
  public:
    int need = 3;  // kinds found (scene value)
    Ref<GameObject> offer;
    Ref<GameObject> locked;
    Ref<GameObject> done;

    void Refresh();
    void start() override;
};

// How many of the nine kinds have been found at least once.
int artKindsFound();

}  // namespace pustosh
