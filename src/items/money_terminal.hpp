#pragma once
// The save terminal: while the player stands at it, its save button is shown; the button's
// MoneySave.SaveMoney moves all carried cash into the stored balance of the game state record
// (which reaches the cloud profile the next time the profile is written).
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class MoneySaveTerminal : public Component {
  public:
    Ref<GameObject> button;  // the save button

    // The player entering / leaving shows / hides the button.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class MoneySave : public Component {
  public:
    // PlayerDispatch.money gains the player's cash, and the cash becomes 0. Should the balance
    // reach the largest 32-bit amount, what does not fit stays in the player's pocket.
    void SaveMoney();
};

}  // namespace pustosh
