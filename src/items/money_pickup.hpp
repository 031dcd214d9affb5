#pragma once
// Cash lying in the world. MoneyOne, MoneyFive, MoneyTwenty and MoneyHundred are one behaviour
// registered under four names from kCashPickups: the player walking in takes the amount into
// the carried cash and the pickup is gone at once. MoneyPickup is the money bag of the second
// cash counter (Money): walking in shows its take button, which adds 350 to that counter.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

struct CashPickupKind {
    const char* className;
    int amount;
};
extern const CashPickupKind kCashPickups[4];

class CashPickup : public Component {
  public:
    explicit CashPickup(const CashPickupKind& kind) : kind_(&kind) {}
    const CashPickupKind& kind() const { return *kind_; }

    // The player entering: the amount goes into Player.money and the pickup is removed.
    void onTriggerEnter(Collider& other) override;

  private:
    const CashPickupKind* kind_;
    bool taken_ = false;  // removal waits for the end of the frame; one take only
};

class MoneyPickup : public Component {
  public:
    static constexpr int kAmount = 350;

    Ref<GameObject> money;     // the take button
    Ref<GameObject> moneybag;  // the bag, removed when taken

    // The player entering / leaving shows / hides the take button.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    // The take button: 350 into the Money counter of the player, and the bag is removed.
    // Once the bag is gone the button gives nothing more.
    void Money();
};

}  // namespace pustosh
