#pragma once
// The respawn screen's controller (on the respawn screen). Its animation opens the screen, holds
// it, closes it and finally hides it, calling Next, Nexttwo and Close at those moments.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Animator;

class RespawningAnimator : public Component {
  public:
    Ref<GameObject> deadrespawning;  // the respawn screen
    Ref<Animator> anim;              // "isopened", "iswannaclose"

    void Next();     // opened
    void Nexttwo();  // about to close
    void Close();    // closed: both parameters off and the screen hidden
};

}  // namespace pustosh
