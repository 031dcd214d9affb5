/*
 * Passes the player's entry to and exit from the recruiter's area on to the ButtonSetActive
 * component of the "mercR" object, and runs the short message sequence of the reward.
 */
#include "factions/merc_recruiter.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/late_bound.hpp"

namespace pustosh {

namespace {
void callOnRecruiterControl(Scene& s, Collider& other, std::string_view op) {
    // Soldiers and other colliders crossing the area must not switch the control.
    if (!other.compareTag("Player")) return;
    callIfPresent(s.findWithTag("mercR"), "ButtonSetActive", op);
}
}  // namespace

void mercrec::onTriggerEnter(Collider& other) {
    callOnRecruiterControl(scene(), other, "ActiveOn");
}
void mercrec::onTriggerExit(Collider& other) {
    callOnRecruiterControl(scene(), other, "ActiveOff");
}

void mercreward::Taken() {
    if (GameObject* q = quest.get()) q->setActive(true);
    if (AudioSource* a = sound.get()) a->play();
    // The message is hidden by a delayed call, so Taken() returns at once and the message stays up
    // for 3 seconds.
    invoke("TakenOff", 3.0f);
    // TakenOff() hides only the message; the icon stays hidden.
    if (GameObject* i = mercicon.get()) i->setActive(false);
}

void mercreward::TakenOff() {
    if (GameObject* q = quest.get()) q->setActive(false);
}

PUSTOSH_REGISTER {
    reflect::type<mercrec>("mercrec", "factions");
    reflect::type<mercreward>("mercreward", "factions")
        .field("quest", &mercreward::quest)
        .field("mercicon", &mercreward::mercicon)
        .field("sound", &mercreward::sound)
        .op("Taken", &mercreward::Taken)
        .op("TakenOff", &mercreward::TakenOff);
}

}  // namespace pustosh
