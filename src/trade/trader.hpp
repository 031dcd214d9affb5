#pragma once
// Traders in the world: the talk button shown while the player stands near a trader, and the
// sets of dialogue and trade windows their buttons open and close — the faction traders'
// (TalkButtons) and the location merchants' (Merch). Both sets are one class, each window with
// an open and a close operation, registered from a table per set (trader.cpp).
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Collider;

// Shows `talk` while the player is in the trader's trigger area.
class TalkOpen : public Component {
  public:
    Ref<GameObject> talk;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// Shows `button` while the player is near; leaving also closes `window`, when one is set.
class Trader : public Component {
  public:
    Ref<GameObject> button;
    Ref<GameObject> window;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

struct WindowRow {
    const char* field;  // "windowcs"
    const char* open;   // "WindowCSOpen"
    const char* close;  // "WindowCSClose"
};

class WindowButtons : public Component {
  public:
    static constexpr size_t kMax = 8;
    std::array<Ref<GameObject>, kMax> windows;

    void open(size_t w) { set(w, true); }
    void close(size_t w) { set(w, false); }

  private:
    void set(size_t w, bool on);
};

}  // namespace pustosh
