/*
 * Carries an artifact from its appearance in the scene to its removal. A spawner places copies on
 * a timer, and a pickup trigger records the artifact the player stands at in the shared standingAt
 * and switches on the take control of its kind. Taking consists of two separate ops: ArtControl
 * raises the count, and ArtQuest gives the notice and destroys the recorded artifact. Neither
 * calls the other, so a complete take needs both. An artifact nobody takes is destroyed by its own
 * timer, and the trigger then clears the record and the control.
 */
#include "progression/art_pickups.hpp"

#include <functional>
#include <memory>

#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "progression/art_dispatch.hpp"
#include "progression/quest_marks.hpp"
#include "state/take_buttons.hpp"

namespace pustosh {

namespace {
struct PickupKind {
    const char* component;
    const char* controlTag;
};
// The tag number trails the row by one: the second row uses "art1", the ninth "art8". The names do
// not line up with kAddOps by spelling: "arts" is row eight here, while "ArtS" is entry six there.
const PickupKind kPickups[kArtKinds] = {{"arto", "art"},   {"artt", "art1"},  {"artth", "art2"},
                                        {"artf", "art3"},  {"artfi", "art4"}, {"artsi", "art5"},
                                        {"artse", "art6"}, {"arts", "art7"},  {"arte", "art8"}};
// Position decides the kind: entry k is registered to call Add(k + 1), so reordering the names
// would raise the wrong counts.
const char* const kAddOps[kArtKinds] = {"ArtO", "ArtT",  "ArtTH", "ArtF", "ArtFI",
                                        "ArtS", "ArtSE", "ArtE",  "ArtN"};
constexpr float kArtifactLife = 540.0f;
constexpr float kNoticeTime = 3.0f;

// The artifact whose trigger holds the player, so the take control removes that one.
Ref<GameObject> standingAt;
}  // namespace

void ArtControl::Add(int k) {
    // artCount returns a reference, so this changes the static count itself. Nothing is written to
    // the profile here.
    artCount(k) += 1;
}
void ArtControl::Merc() {
    // Only the flag changes. ArtDipatch::Merc and ArtMercOffer::Refresh have to run afterwards for
    // their displays to follow.
    ArtDipatch::merc = true;
}

void ArtDelete::start() {
    invoke("DeleteArt", kArtifactLife);
}
void ArtDelete::DeleteArt() {
    scene().destroy(&gameObject());
}

GameObject* ArtPickup::current() {
    return standingAt.get();
}

void ArtPickup::show(bool on) {
    // The control is looked up by tag on each call. If no object has the tag, or it lacks a
    // ButtonSetActive, the call does nothing.
    GameObject* o = scene().findWithTag(controlTag_);
    ButtonSetActive* b = o ? o->getComponent<ButtonSetActive>() : nullptr;
    if (!b) return;
    if (on)
        b->ActiveOn();
    else
        b->ActiveOff();
}

void ArtPickup::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    // With overlapping triggers the last one entered wins.
    standingAt = Ref<GameObject>(&gameObject());
    playerInside_ = true;
    show(true);
}

void ArtPickup::onTriggerExit(Collider& other) {
    if (!other.compareTag("Player")) return;
    // The record is cleared only if it is still this artifact's. After entering A, then B, then
    // leaving A, it must go on naming B.
    if (standingAt.get() == &gameObject()) standingAt = Ref<GameObject>();
    playerInside_ = false;
    show(false);
}

// Taken or vanished with the player standing at it: its control goes with it.
void ArtPickup::onDestroy() {
    if (standingAt.get() == &gameObject()) standingAt = Ref<GameObject>();
    // Without this test, an artifact expiring far from the player would hide a control that
    // another artifact of the same kind has switched on.
    if (playerInside_) show(false);
    playerInside_ = false;
}

// The artifact removed is the one the player stands at; only when there is none (the control
// pressed from elsewhere) the first artifact of the scene, as the notice's own rule has it.
void ArtQuest::Taken() {
    // Notice and sound come before the search, so they are given even when no artifact is found.
    setShown(quest, true);
    if (AudioSource* s = sound.get()) s->play();
    invoke("TakenOff", kNoticeTime);
    GameObject* art = ArtPickup::current();
    if (!art) art = scene().findWithTag("Artifact");
    if (!art) return;
    if (auto* d = art->getComponent<ArtDelete>())
        d->DeleteArt();
    else
        scene().destroy(art);
    // Cleared here as well, so that the next take cannot start from the artifact just removed,
    // whenever its onDestroy runs.
    standingAt = Ref<GameObject>();
}

void ArtQuest::TakenOff() {
    setShown(quest, false);
}

void ArtOpen::start() {
    setShown(button, false);
}
void ArtOpen::onTriggerEnter(Collider& other) {
    if (other.compareTag("Player")) setShown(button, true);
}
void ArtOpen::onTriggerExit(Collider& other) {
    if (other.compareTag("Player")) setShown(button, false);
}

void ArtSpawner::update(float dt) {
    // The countdown stops once it is no longer positive. If the player is near at that moment, the
    // spawn waits and happens on the first frame after isplayernear turns false.
    if (timeBtwspawn > 0.0f) timeBtwspawn -= dt;
    if (timeBtwspawn > 0.0f || isplayernear) return;
    // Restarted before the template and spawn point are checked, so a spawner lacking either tries
    // again after a full interval, not every frame.
    timeBtwspawn = starttimebtwspawn;
    GameObject* at = spawnpoint.get();
    if (!art1 || !at) return;
    // The position comes from the spawn point, the rotation from the spawner itself.
    scene().instantiate(*art1, at->transform().position(), transform().rotation());
}

// standingAt belongs to the file and not to any component, so the reset hook at the end has to
// clear it.
PUSTOSH_REGISTER {
    auto c = reflect::type<ArtControl>("ArtControl", "progression");
    for (int k = 0; k < kArtKinds; ++k)
        c.op(kAddOps[k], std::function<void(ArtControl&)>([k](ArtControl& a) { a.Add(k + 1); }));
    c.op("Merc", &ArtControl::Merc);
    reflect::type<ArtDelete>("ArtDelete", "progression").op("DeleteArt", &ArtDelete::DeleteArt);
    for (const PickupKind& p : kPickups) {
        // The factory captures the pointer by value and ArtPickup keeps it. That holds because the
        // tags are string literals, which live as long as the program.
        const char* tag = p.controlTag;
        reflect::type<ArtPickup>(p.component, "progression",
                                 [tag] { return std::make_unique<ArtPickup>(tag); });
    }
    reflect::type<ArtQuest>("ArtQuest", "progression")
        .field("quest", &ArtQuest::quest)
        .field("sound", &ArtQuest::sound)
        .op("Taken", &ArtQuest::Taken)
        .op("TakenOff", &ArtQuest::TakenOff);
    reflect::type<ArtOpen>("ArtOpen", "progression").field("button", &ArtOpen::button);
    reflect::type<ArtSpawner>("ArtSpawner", "progression")
        .field("art1", &ArtSpawner::art1)
        .field("spawnint", &ArtSpawner::spawnint)
        .field("timeBtwspawn", &ArtSpawner::timeBtwspawn)
        .field("starttimebtwspawn", &ArtSpawner::starttimebtwspawn)
        .field("spawnpoint", &ArtSpawner::spawnpoint)
        .field("isplayernear", &ArtSpawner::isplayernear);
    reflect::Registry::instance().addResetHook([] { standingAt = Ref<GameObject>(); });
}

}  // namespace pustosh
