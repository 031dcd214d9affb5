/*
 * Decides when rain falls by a countdown that ends in a roll. update calls RainBegin once the
 * countdown is out; a successful roll shows the effect and schedules RainOver, which hides it and
 * starts the countdown afresh.
 */
#include "world/rain.hpp"

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "player/player.hpp"
#include "world/day_night.hpp"
#include "world/show.hpp"

namespace pustosh {

void Rain::start() {
    world::show(rain, false);
    isitrains = false;
    player_ = Ref<Player>(gameObject().getComponent<Player>());
    if (!globallight) globallight = Ref<GameObject>(scene().findWithTag("GlobalLight2D"));
}

void Rain::update(float dt) {
    if (timebtwrain > 0.0f) timebtwrain -= dt;
    if (timebtwrain <= 0.0f) RainBegin();
}

void Rain::RainBegin() {
    frainint = engine().random().range(0, 2);
    // Returning here leaves the countdown run out, so the roll repeats each frame until the player
    // is out of the laboratories.
    if (const Player* p = player_.get(); p && p->laboratories) return;
    GameObject* light = globallight.get();
    // The component is looked up again only when none is cached or globallight now points to
    // another object.
    if (light && (!dayNight_ || &dayNight_->gameObject() != light))
        dayNight_ = Ref<DayNight>(light->getComponent<DayNight>());
    const DayNight* d = light ? dayNight_.get() : nullptr;
    if (d && d->canitrains && !isitrains && frainint == 1) {
        isitrains = true;
        world::show(rain, true);
        rainint = engine().random().range(0, 4);
        invoke("RainOver", kDurations[static_cast<size_t>(rainint)]);
        // The countdown is still run out here. The next RainBegin outside the laboratories finds
        // isitrains set and restarts it below; RainOver restarts it once more, so a full interval
        // follows the rain.
        return;
    }
    timebtwrain = starttimebtwrain;
}

void Rain::RainOver() {
    isitrains = false;
    world::show(rain, false);
    timebtwrain = starttimebtwrain;
}

PUSTOSH_REGISTER {
    reflect::type<Rain>("Rain", "world")
        .field("rain", &Rain::rain)
        .field("globallight", &Rain::globallight)
        .field("rainint", &Rain::rainint)
        .field("frainint", &Rain::frainint)
        .field("timebtwrain", &Rain::timebtwrain)
        .field("starttimebtwrain", &Rain::starttimebtwrain)
        .field("isitrains", &Rain::isitrains)
        .op("RainBegin", &Rain::RainBegin)
        .op("RainOver", &Rain::RainOver);
}

}  // namespace pustosh
