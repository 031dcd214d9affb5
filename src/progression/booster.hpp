#pragma once
// The experience booster, an account property kept program-wide: while set, kills give the
// larger experience. `Booster` shows the owned icon or the advert offer and writes the profile's
// booster marker once per program run; `BoosterOpen` shows an information panel while its
// control is held.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Account;
class GameObject;

class Booster : public Component {
  public:
    inline static bool expbooster = false;   // the account owns the booster
    inline static bool createdtrue = false;  // the profile's booster marker exists or was written this run

    Ref<GameObject> expboosticon;  // shown once the booster is owned
    Ref<GameObject> adicon;        // the advert offer for the booster
    Ref<Account> _account;

    // Owned: hide the offer, show the icon.
    void ExpBooster();
    void IconOpen();
    // Once per run: writes the booster marker (false) so later booster reads of the profile complete.
    void CreateData();

    // Creation: icon hidden; CreateData after 2 s, ExpBooster after 1 s.
    void start() override;
};

class BoosterOpen : public Component {
  public:
    Ref<GameObject> expbooster;  // the information panel
    bool Pressed = false;

    void onDown();
    void onUp();

    // Creation: the panel hidden.
    void start() override;
    // Each frame: the panel shown exactly while the control is held.
    void update(float dt) override;
};

}  // namespace pustosh
