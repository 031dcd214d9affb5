#include "tools/ads.hpp"

#include "account/account.hpp"
#include "items/money.hpp"
#include "platform/scene/game_object.hpp"
#include "progression/booster.hpp"
#include "state/menu.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
void shown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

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

void Ads::grant() {
    if (!boltad && !boostad) return;
    Menu* m = menu.get();
    if (boltad) {
        addCash(PlayerDispatch::bolt, 1);
        if (m) m->UpdateBolt();
        loadAdvert();
        shown(adbutton, false);
        invoke("AdButtonEnableOn", kButtonDelay);
        return;
    }
    Booster::expbooster = true;
    loadAdvert();
    shown(adbutton, false);
    shown(boostbuttton, false);
    invoke("AdButtonEnableOn", kButtonDelay);
    if (m) m->UpdateBolt();
    shown(boostexpicon, true);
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
