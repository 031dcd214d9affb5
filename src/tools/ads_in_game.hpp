#pragma once
// The game scenes' rewarded adverts: 100 of carried cash (RewardedShow), or the Merc suit with
// the M4Custom and 60 rounds for it (RewardedArmorShow), each granted only for an advert
// watched to the end.
#include "tools/ads_common.hpp"

namespace pustosh {

class AdsInGame : public AdsCommon {
  public:
    static constexpr int kCash = 100;
    static constexpr int kRounds = 60;
    static constexpr float kArmorButtonDelay = 60.0f;

    bool invmoney = false, armor = false;  // the reward the running advert was asked for
    Ref<GameObject> adarmorbutton;         // the suit advert button

    void RewardedShow();
    void RewardedArmorShow();
    // Delayed call: the suit advert button back.
    void AdArmorButtonEnableOn();

  protected:
    void grant() override;
};

}  // namespace pustosh
