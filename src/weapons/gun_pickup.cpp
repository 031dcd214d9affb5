#include "weapons/gun_pickup.hpp"

#include <nlohmann/json.hpp>

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "weapons/gun_table.hpp"
#include "weapons/weapon_change.hpp"

namespace pustosh {

constexpr float kPickupLifetime = 60.0f;

void GunPickup::start() { invoke("DesGO", kPickupLifetime); }

void GunPickup::update(float) {
    if (!selector_)
        if (GameObject* p = scene().findWithTag("Player")) selector_ = Ref<WeaponChange>(p->getComponent<WeaponChange>());
    if (WeaponChange* w = selector_.get(); w && w->flags[static_cast<size_t>(gun_)]) DesGO();
}

void GunPickup::showButton(Collider& other, const char* op) {
    if (!other.gameObject().compareTag("Player")) return;
    GameObject* holder = scene().findWithTag(kGuns[gun_].buttonTag);
    if (!holder) return;
    Component* b = holder->getComponent("ButtonSetActive");
    if (b && b->type() && b->type()->op(op)) {
        reflect::callOperation(*b, op);
        return;
    }
    // A holder without the take-button component shows and hides its own children.
    const bool on = std::string_view(op) == "ActiveOn";
    for (GameObject* c : holder->children()) c->setActive(on);
}

void GunPickup::onTriggerEnter(Collider& other) { showButton(other, "ActiveOn"); }
void GunPickup::onTriggerExit(Collider& other) { showButton(other, "ActiveOff"); }

void GunPickup::DesGO() { scene().destroy(&gameObject()); }

PUSTOSH_REGISTER {
    for (int i = 0; i < kGunCount; ++i)
        reflect::type<GunPickup>(kGuns[i].pickupClass, "weapons", [i] { return std::make_unique<GunPickup>(i); })
            .op("DesGO", &GunPickup::DesGO);
    auto b = reflect::type<gunbuttonscontroller>("gunbuttonscontroller", "weapons");
    for (size_t i = 0; i < 19; ++i)
        b.property<Ref<GameObject>>(
            gunbuttonscontroller::kFields[i], [i](const gunbuttonscontroller& g) { return g.buttons[i]; },
            [i](gunbuttonscontroller& g, const Ref<GameObject>& v) { g.buttons[i] = v; });
}

}  // namespace pustosh
