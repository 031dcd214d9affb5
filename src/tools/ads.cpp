/*
 * Pays out a finished rewarded advert as either one bolt or the experience booster. A request sets
 * one of two flags and clears the other before the advert is shown; when the base class reports
 * completion, grant() reads the flags to choose the reward. Independently of any advert, update()
 * watches the static booster flag and swaps the booster button for the owned icon.
 */
#include "tools/ads.hpp"

#include "account/account.hpp"
#include "items/money.hpp"
#include "platform/scene/game_object.hpp"
#include "progression/booster.hpp"
#include "progression/quest_marks.hpp"
#include "state/menu.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

void Ads::RewardedShow() {
    boltad = true;
    boostad = false;
    showAdvert();
}

void Ads::RewardedShowBoost() {
    boostad = true;
    boltad = false;
    showAdvert();
}

void Ads::update(float) {
    // The latch is set on the first frame that finds the booster owned, so later frames return
    // here.
    if (ownedShown_ || !Booster::expbooster) return;
    ownedShown_ = true;
    setShown(boostbuttton, false);
    setShown(boostexpicon, true);
}

void Ads::grant() {
    // With neither flag set no reward was asked for, so nothing is paid or reloaded.
    if (!boltad && !boostad) return;
    Menu* m = menu.get();
    if (boltad) {
        addCash(PlayerDispatch::bolt, 1);
        if (m) m->UpdateBolt();
        loadAdvert();
        setShown(adbutton, false);
        invoke("AdButtonEnableOn", kButtonDelay);
        return;
    }
    Booster::expbooster = true;
    loadAdvert();
    setShown(adbutton, false);
    setShown(boostbuttton, false);
    invoke("AdButtonEnableOn", kButtonDelay);
    if (m) m->UpdateBolt();
    setShown(boostexpicon, true);
    if (Account* a = _account.get()) a->UpdateDataExpX(true, signedInUserId());
}

PUSTOSH_REGISTER {
    adsType<Ads>("Ads")
        .field("boostbuttton", &Ads::boostbuttton)
        .field("boostexpicon", &Ads::boostexpicon)
        .field("menu", &Ads::menu)
        .field("boltad", &Ads::boltad)
        .field("boostad", &Ads::boostad)
        .field("_account", &Ads::_account)
        .op("RewardedShow", &Ads::RewardedShow)
        .op("RewardedShowBoost", &Ads::RewardedShowBoost);
}

}  // namespace pustosh
