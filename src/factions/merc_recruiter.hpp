#pragma once
// The Merc recruiter: mercrec shows the control on the object tagged "mercR" while the player
// stands in its area; mercreward shows the recruiter's message for 3 seconds when taken.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class AudioSource;

class mercrec : public Component {
  public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class mercreward : public Component {
  public:
    Ref<GameObject> quest;     // message object
    Ref<GameObject> mercicon;  // icon hidden once taken
    Ref<AudioSource> sound;

    void Taken();
    void TakenOff();
};

}  // namespace pustosh
