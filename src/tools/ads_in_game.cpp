/*
 * Rewards a completed advert with carried cash or with a bundle of suit, gun and ammunition. Each
 * request raises its own flag and lowers the other, so grant() pays one reward per call. The two
 * rewards have separate buttons and return delays: 5 seconds for the cash button, 60 for the suit
 * button.
 */
#include "tools/ads_in_game.hpp"

#include "items/armor_changer.hpp"
#include "items/armor_table.hpp"
#include "items/money.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "progression/quest_marks.hpp"
#include "weapons/ammo_count.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh {

void AdsInGame::RewardedShow() {
    invmoney = true;
    armor = false;
    showAdvert();
}

void AdsInGame::RewardedArmorShow() {
    armor = true;
    invmoney = false;
    showAdvert();
}

void AdsInGame::AdArmorButtonEnableOn() {
    setShown(adarmorbutton, true);
}

void AdsInGame::grant() {
    if (invmoney) {
        if (Player* p = scenePlayer(scene())) addCash(p->money, kCash);
        loadAdvert();
        setShown(adbutton, false);
        invoke("AdButtonEnableOn", kButtonDelay);
        return;
    }
    if (!armor) return;
    // The three parts are given independently, so a player object that lacks one of these
    // components still receives the others.
    if (GameObject* p = scene().findWithTag("Player")) {
        if (auto* suits = p->getComponent<ArmorChanger>()) suits->wear(suitByCode("ME"));
        if (auto* guns = p->getComponent<WeaponChange>()) guns->select(gunBySelect("MFC"));
        if (auto* ammo = p->getComponent<AmmoCount>()) addCash(ammo->mkaammo, kRounds);
    }
    // Loading the next advert and cycling the button do not depend on the player having been
    // found.
    loadAdvert();
    setShown(adarmorbutton, false);
    invoke("AdArmorButtonEnableOn", kArmorButtonDelay);
}

PUSTOSH_REGISTER {
    adsType<AdsInGame>("AdsInGame")
        .field("invmoney", &AdsInGame::invmoney)
        .field("armor", &AdsInGame::armor)
        .field("adarmorbutton", &AdsInGame::adarmorbutton)
        .op("RewardedShow", &AdsInGame::RewardedShow)
        .op("RewardedArmorShow", &AdsInGame::RewardedArmorShow)
        .op("AdArmorButtonEnableOn", &AdsInGame::AdArmorButtonEnableOn);
}

}  // namespace pustosh
