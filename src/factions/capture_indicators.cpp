/*
 * Turns trigger contacts into two capture indicators. In Poloska the contacts only move Captfill,
 * and update() derives the bar, the flags and the animation from that value each frame. BaseSetka
 * reads the same Captfill through its poloska reference when a capture point enters, to decide
 * whether its net lights up.
 */
#include "factions/capture_indicators.hpp"

#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kCapturePointTag = "PointMilZaxvat";

void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setParam(const Ref<Animator>& a, std::string_view name, bool value) {
    if (Animator* an = a.get()) an->setBool(name, value);
}

}  // namespace

void Poloska::start() {
    Captfill = 0.0f;
}

// Runs separately for each collider, so a player and a capture point in the area together cancel
// out. Filling from 0 to 1 with one player collider takes about 1000 calls.
void Poloska::onTriggerStay(Collider& other) {
    const std::string_view tag = other.tag();
    if (tag == kPlayerTag) {
        // The limit is tested before the step, so rounding can carry the value past an end by less
        // than one step.
        if (Captfill < 1.0f) Captfill += kStep;
    } else if (tag == kCapturePointTag) {
        if (Captfill > 0.0f) Captfill -= kStep;
    }
}

void Poloska::update(float) {
    if (Image* bar = CaptBar.get()) bar->fillAmount = Captfill;
    const bool full = Captfill >= 1.0f;
    show(flagfriendly, full);
    show(flagenemy, !full);
    // The margins absorb rounding at the ends. One step from empty gives 0.001, which is no longer
    // below the limit, so the animation starts with the first step.
    const bool still = Captfill < 0.001f || Captfill > 0.999f;
    show(animpoloska, !still);
    setParam(zaxvat, "idetzaxvat", !still);
}

void BaseSetka::onTriggerEnter(Collider& other) {
    const std::string_view tag = other.tag();
    bool light = tag == kPlayerTag;
    if (!light && tag == kCapturePointTag) {
        GameObject* p = poloska.get();
        const Poloska* strip = p ? p->getComponent<Poloska>() : nullptr;
        // The strip is consulted only at the moment of entry; a missing strip counts as not
        // started.
        light = strip && strip->Captfill > 0.0f;
    }
    if (light) setParam(animsetka, "vsetke", true);
}

void BaseSetka::onTriggerExit(Collider& other) {
    const std::string_view tag = other.tag();
    if (tag == kPlayerTag || tag == kCapturePointTag) setParam(animsetka, "vsetke", false);
}

PUSTOSH_REGISTER {
    reflect::type<Poloska>("Poloska", "factions")
        .field("animpoloska", &Poloska::animpoloska)
        .field("CaptBar", &Poloska::CaptBar)
        .field("Captfill", &Poloska::Captfill)
        .field("zaxvat", &Poloska::zaxvat)
        .field("flagfriendly", &Poloska::flagfriendly)
        .field("flagenemy", &Poloska::flagenemy);
    reflect::type<BaseSetka>("BaseSetka", "factions")
        .field("animsetka", &BaseSetka::animsetka)
        .field("poloska", &BaseSetka::poloska);
}

}  // namespace pustosh
