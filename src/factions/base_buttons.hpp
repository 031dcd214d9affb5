#pragma once
// The base information windows: two per faction, each shown and hidden by its own pair of
// operations bound to controls (WindowCSZOpen / WindowCSZClose and the others).
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class BaseButtons : public Component {
  public:
    using Obj = Ref<GameObject>;
    Obj basemilitary0, basemilitary1, basecs0, basecs1, basebandit0, basebandit1, basefreedom0, basefreedom1,
        baseduty0, baseduty1, basemercs0, basemercs1;

    // Creation: the first Bandit window becomes the scene object tagged "bb0", when one is found.
    void start() override;
};

struct BaseWindowOps {
    const char* open;
    const char* close;
    Ref<GameObject> BaseButtons::*window;
};
extern const BaseWindowOps kBaseWindowOps[12];

}  // namespace pustosh
