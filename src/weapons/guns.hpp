#pragma once
// The M4Custom purchase on a menu screen: bought once for coins, after which its lock overlay
// goes and it can be chosen as loadout gun (code 16).
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Account;

class Guns : public Component {
  public:
    Ref<GameObject> block;  // the lock overlay over the M4Custom (scene value)
    Ref<Account> account;   // the profile writer (scene value)
    int price = 50;         // coins (scene value)

    inline static bool mfc = false;          // the M4Custom has been bought
    inline static bool createdtrue = false;  // its purchase record was initialised in this run

    void start() override;
    void Buy();
    void CreateData();
    void ExpBooster();
};

}  // namespace pustosh
