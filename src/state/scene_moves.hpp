#pragma once
// The other moves along the scene list: a passage to the next location, a play control that
// goes a set number of places forward, a restart of the open scene and the privacy terms.
#include "platform/anim/animator.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

// A passage to the location that follows this one in the scene list.
class Perexod : public Component {
  public:
    Ref<GameObject> perbutton;       // the passage button, shown while the player stands here
    Ref<Animator> back, icon, load;  // controllers of the loading transition

    // When a collider tagged "Player" enters / leaves the passage's trigger area.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void PerexodAnim();
    void PerexodLoka();  // run when the transition ends
};

// A play control: the scene `sceneindex` places after the open one (0 reloads it).
class nextscene : public Component {
  public:
    int sceneindex = 0;
    void PlayGame();
};

class RestartLevel : public Component {
  public:
    void Restart();  // loads the open scene again
};

// The privacy-terms screen. Accepting plays the screen's closing animation, whose end loads the
// next scene. The screen itself shows whenever its scene loads; the start-up remembers that the
// terms were accepted once so that later runs of the game open at the menu.
class PPterms : public Component {
  public:
    Ref<Animator> pp;
    void PPaccept();
    void PPgo();
    static constexpr const char* kAcceptedKey = "terms_accepted";  // in the settings store
};

}  // namespace pustosh
