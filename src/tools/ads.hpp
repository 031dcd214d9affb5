#pragma once
// The menu's rewarded adverts: one bolt (RewardedShow) or the permanent experience booster
// (RewardedShowBoost), each granted only for an advert watched to the end.
#include "platform/scene/ref.hpp"
#include "tools/ads_common.hpp"

namespace pustosh {

class Account;
class Menu;

class Ads : public AdsCommon {
  public:
    Ref<GameObject> boostbuttton;          // the booster advert button (hidden for good once granted)
    Ref<GameObject> boostexpicon;          // shows that the booster is owned
    Ref<Menu> menu;                        // the profile panel (saves the bolts)
    bool boltad = false, boostad = false;  // the reward the running advert was asked for
    Ref<Account> _account;

    // Bound to the buttons: ask for that reward and show the advert.
    void RewardedShow();
    void RewardedShowBoost();

    // Each frame until it has happened: a booster already owned (the profile had it) hides the
    // booster advert and shows the owned icon.
    void update(float dt) override;

  protected:
    void grant() override;

  private:
    bool ownedShown_ = false;
};

}  // namespace pustosh
