#pragma once
// Money displays. MoneyMain, the wallet, shows the three stored currencies of the game state
// record each frame (" " and the number). Money is the second cash counter on the player
// object, apart from the carried cash: it starts at 150 and shows "$" and its amount; only the
// money bag (MoneyPickup) adds to it.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Text;

// A text control showing a prefix and a number, rewritten only when the number changes.
struct ShownNumber {
    bool shown = false;
    int value = 0;
    void show(Text* t, const char* prefix, int v);
};

class MoneyMain : public Component {
  public:
    Ref<Text> coins, money, bolt;
    int coinsint = 0, moneyint = 0, boltint = 0;

    // Each frame: copies PlayerDispatch.coins, .money, .bolt and shows them.
    void update(float dt) override;

  private:
    ShownNumber shownCoins_, shownMoney_, shownBolt_;
};

class Money : public Component {
  public:
    static constexpr int kStart = 150;

    int currentAmmo = kStart;  // the amount
    Ref<Text> ammoCount;       // its text control

    // Each frame: "$" followed by the amount.
    void update(float dt) override;

  private:
    ShownNumber shown_;
};

}  // namespace pustosh
