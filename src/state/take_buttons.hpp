#pragma once
// Take buttons and the equipment panel. `ButtonSetActive` shows and hides one take button (the
// pickups find it by the take-button tag of its object); `ItemsCharOpen` toggles an equipment
// panel; `CharClose`, on the object tagged "CharList", closes the panel it refers to.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class ButtonSetActive : public Component {
  public:
    Ref<GameObject> button;  // the control shown and hidden (scene value)

    void ActiveOn();
    void ActiveOff();

    // Pickups hold the button while the player stands in them: it is shown from the first hold
    // and hidden when the last one lets go (a pickup left, taken or gone), so a button is shown
    // exactly while the player is inside a pickup that still exists.
    void hold();
    void release();
    int holders() const { return holders_; }

  private:
    int holders_ = 0;
};

class ItemsCharOpen : public Component {
  public:
    Ref<GameObject> itemchar;  // the equipment panel (scene value)
    bool ischaropened = false;
    Ref<GameObject> items;  // scene value; no operation uses it

    // Toggles the panel. Opening shows it, then closes the panel of the "CharList" object, then
    // marks it open -- in that order, so a "CharList" that refers to this very panel hides it
    // again at once and leaves it marked open.
    void Char();
    // If the panel is shown: hides it and clears the mark.
    void CharClose();

    // Early creation step, before any other component of the scene starts: the panel starts closed.
    void awake() override;
};

class CharClose : public Component {
  public:
    Ref<GameObject> item;  // the object carrying the ItemsCharOpen it closes (scene value)

    void Close();
};

}  // namespace pustosh
