/*
 * Shows and hides take buttons and equipment panels. Take buttons count their holders, so
 * overlapping pickups can share one. Opening a panel goes through the object tagged "CharList",
 * whose CharClose in turn calls the CharClose method of the ItemsCharOpen it refers to.
 */
#include "state/take_buttons.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void ButtonSetActive::ActiveOn() {
    show(button, true);
}
void ButtonSetActive::ActiveOff() {
    show(button, false);
}

void ButtonSetActive::hold() {
    ++holders_;
    ActiveOn();
}

// Two holds need two releases: the count goes from 2 to 1 with the button still shown, then to 0
// and it is hidden. A surplus release leaves the count at 0, so the next hold still counts as the
// first.
void ButtonSetActive::release() {
    if (holders_ > 0) --holders_;
    if (holders_ == 0) ActiveOff();
}

void ItemsCharOpen::awake() {
    ischaropened = false;
    show(itemchar, false);
}

// Decides by the mark, not by what is visible. If "CharList" refers to this same panel, it ends
// hidden but marked open, and the next press takes the first branch and just clears the mark.
void ItemsCharOpen::Char() {
    if (ischaropened) {
        show(itemchar, false);
        ischaropened = false;
        return;
    }
    show(itemchar, true);
    // The qualified name is needed because inside this class plain CharClose means the method, not
    // the component.
    if (GameObject* list = scene().findWithTag("CharList"))
        if (auto* closer = list->getComponent<pustosh::CharClose>()) closer->Close();
    ischaropened = true;
}

// "Open" here is the panel being shown, not the mark: this is what lets a "CharList" that refers
// to this very panel close it in the middle of Char, before the mark is set.
void ItemsCharOpen::CharClose() {
    const GameObject* panel = itemchar.get();
    if (!panel || !panel->activeSelf()) return;
    show(itemchar, false);
    ischaropened = false;
}

void CharClose::Close() {
    if (GameObject* o = item.get())
        if (auto* panel = o->getComponent<ItemsCharOpen>()) panel->CharClose();
}

// hold and release are not registered as operations; pickups call them directly on the component.
PUSTOSH_REGISTER {
    reflect::type<ButtonSetActive>("ButtonSetActive", "state")
        .field("button", &ButtonSetActive::button)
        .op("ActiveOn", &ButtonSetActive::ActiveOn)
        .op("ActiveOff", &ButtonSetActive::ActiveOff);
    reflect::type<ItemsCharOpen>("ItemsCharOpen", "state")
        .field("itemchar", &ItemsCharOpen::itemchar)
        .field("ischaropened", &ItemsCharOpen::ischaropened)
        .field("items", &ItemsCharOpen::items)
        .op("Char", &ItemsCharOpen::Char)
        .op("CharClose", &ItemsCharOpen::CharClose);
    reflect::type<pustosh::CharClose>("CharClose", "state")
        .field("item", &CharClose::item)
        .op("Close", &CharClose::Close);
}

}  // namespace pustosh
