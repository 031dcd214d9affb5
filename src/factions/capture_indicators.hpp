#pragma once
// Two indicators of a capture in progress at a base. The strip (Poloska) fills while the player
// stands in its area and empties while a military capture point stands there; the net
// (BaseSetka) lights while the player, or a capture point of a started strip, is inside its area.
// They only show; ownership is the base's.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Animator;
class Image;

class Poloska : public Component {
  public:
    static constexpr float kStep = 0.001f;  // per physics step and collider

    Ref<GameObject> animpoloska;  // the running-capture animation, shown while the strip moves
    Ref<Image> CaptBar;
    float Captfill = 0.0f;
    Ref<Animator> zaxvat;  // "idetzaxvat"
    Ref<GameObject> flagfriendly, flagenemy;

    void start() override;
    void update(float dt) override;
    void onTriggerStay(Collider& other) override;
};

class BaseSetka : public Component {
  public:
    Ref<Animator> animsetka;  // "vsetke"
    Ref<GameObject> poloska;  // carries the strip

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace pustosh
