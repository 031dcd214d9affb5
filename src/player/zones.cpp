/*
 * Changes vitals by a fixed amount on each trigger-stay call, once the collider proves to be
 * tagged "Player". Rad, Electra and Paramedic write to Player, while Bio and Par write to the
 * separate HP component. The component found is kept in a reference, so the search is not repeated
 * at each step.
 */
#include "player/zones.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "player/zones_vitals.hpp"

namespace pustosh {

namespace {
constexpr float kZoneStep = 0.001f;
constexpr float kElectraStep = 0.009f;
constexpr float kSteamStep = 0.005f;

bool isPlayer(const Collider& other) { return other.compareTag("Player"); }
}  // namespace

template <class T>
T* TaggedPlayer<T>::get(Scene& scene) {
    // The lookup runs again while the cached reference is empty, so a player that appears late is
    // still picked up; the result may be null.
    if (!cached_)
        if (GameObject* p = scene.findWithTag("Player")) cached_ = Ref<T>(p->getComponent<T>());
    return cached_.get();
}
// The template body lives in this source file, so a T used in another one needs an instantiation
// here to link.
template class TaggedPlayer<Player>;
template class TaggedPlayer<HP>;

void Rad::start() {
    GameObject* p = scene().findWithTag("Player");
    player = Ref<Player>(p ? p->getComponent<Player>() : nullptr);
}

void Rad::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    // The test comes before the addition, so Radfill can end slightly above 1, by at most one
    // step.
    if (Player* p = player.get(); p && p->Radfill < 1.0f) p->Radfill += kZoneStep;
}

void Electra::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    if (Player* p = player_.get(scene())) p->Healthfill -= kElectraStep;
}

void Paramedic::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    GameObject* o = player.get();
    if (!o) return;
    // Pointing player at another object makes the cached Player stale, hence the comparison of
    // owners.
    if (!vitals_ || &vitals_->gameObject() != o) vitals_ = Ref<Player>(o->getComponent<Player>());
    Player* p = vitals_.get();
    if (!p) return;
    if (p->Healthfill < 1.0f) p->Healthfill += kZoneStep;
    if (p->Radfill > 0.0f) p->Radfill -= kZoneStep;
    if (p->Biofill > 0.0f) p->Biofill -= kZoneStep;
}

void Bio::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    if (HP* hp = hp_.get(scene()); hp && hp->Biofill < 1.0f) hp->Biofill += kZoneStep;
}

void Par::onTriggerStay(Collider& other) {
    if (!isPlayer(other)) return;
    if (HP* hp = hp_.get(scene())) hp->Healthfill -= kSteamStep;
}

PUSTOSH_REGISTER {
    reflect::type<Rad>("Rad", "player").field("player", &Rad::player);
    reflect::type<Electra>("Electra", "player");
    reflect::type<Paramedic>("Paramedic", "player").field("player", &Paramedic::player);
    reflect::type<Bio>("Bio", "player");
    reflect::type<Par>("Par", "player");
    reflect::type<Puzir>("Puzir", "player");
}

}  // namespace pustosh
