/*
 * Shows whether the experience booster is owned and makes sure the profile has a marker for it.
 * Ownership and marker state are static, while the icons belong to each component. The information
 * panel works separately: its handlers only record the press, and the frame update turns that into
 * visibility.
 */
#include "progression/booster.hpp"

#include "account/account.hpp"
#include "platform/reflect/type_builder.hpp"
#include "progression/quest_marks.hpp"

namespace pustosh {

void Booster::start() {
    setShown(expboosticon, false);
    invoke("CreateData", 2.0f);
    // Ownership is read after a second, so a flag set within that time still counts.
    invoke("ExpBooster", 1.0f);
}

void Booster::ExpBooster() {
    if (!expbooster) return;
    setShown(adicon, false);
    setShown(expboosticon, true);
}

void Booster::IconOpen() {
    // Shows the icon without testing ownership and leaves the offer as it is.
    setShown(expboosticon, true);
}

// Without a profile writer at hand (the game display's level window) nothing is written and the
// marker is left for a Booster that has one.
void Booster::CreateData() {
    Account* a = _account.get();
    if (!a) return;
    // Skipped when the marker is already known, so an existing value is not replaced with false.
    if (!createdtrue) a->UpdateDataCreateBoosterExp(false, signedInUserId());
    createdtrue = true;
}

void BoosterOpen::start() {
    setShown(expbooster, false);
}

void BoosterOpen::update(float) {
    setShown(expbooster, Pressed);
}

void BoosterOpen::onDown() {
    Pressed = true;
}
void BoosterOpen::onUp() {
    Pressed = false;
}

PUSTOSH_REGISTER {
    reflect::staticField("Booster.expbooster", &Booster::expbooster);
    reflect::staticField("Booster.createdtrue", &Booster::createdtrue);
    reflect::type<Booster>("Booster", "progression")
        .field("expboosticon", &Booster::expboosticon)
        .field("adicon", &Booster::adicon)
        .field("_account", &Booster::_account)
        .op("ExpBooster", &Booster::ExpBooster)
        .op("IconOpen", &Booster::IconOpen)
        .op("CreateData", &Booster::CreateData);
    reflect::type<BoosterOpen>("BoosterOpen", "progression")
        .field("expbooster", &BoosterOpen::expbooster)
        .field("Pressed", &BoosterOpen::Pressed)
        .op("onDown", &BoosterOpen::onDown)
        .op("onUp", &BoosterOpen::onUp);
}

}  // namespace pustosh
