/*
 * Turns trigger contacts and named operations into scene loads and animation triggers through the
 * flow helpers. Playing a transition and loading the scene are separate operations, so an
 * animation can run to its end before the load is asked for.
 */
#include "state/scene_moves.hpp"

#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/services/settings_store.hpp"
#include "state/scene_flow.hpp"

namespace pustosh {

void Perexod::onTriggerEnter(Collider& other) {
    if (other.compareTag("Player")) flow::show(perbutton, true);
}

void Perexod::onTriggerExit(Collider& other) {
    if (other.compareTag("Player")) flow::show(perbutton, false);
}

// Sets triggers only and loads nothing; PerexodLoka does that. An empty reference among the three
// does not hold back the others.
void Perexod::PerexodAnim() {
    flow::trigger(back, "backopenpP");
    flow::trigger(icon, "iconopenp");
    flow::trigger(load, "loadopenp");
}

void Perexod::PerexodLoka() {
    flow::loadRelative(*this, 1);
}

// The load waits for the end of the frame, so the flag set after the request is already true when
// the new scene opens.
void nextscene::PlayGame() {
    flow::loadRelative(*this, sceneindex);
    flow::startPlay();
}

void RestartLevel::Restart() {
    flow::loadRelative(*this, 0);
}

void PPterms::PPaccept() {
    flow::trigger(pp, "done");
}

// The acceptance is stored here and not in PPaccept, so it is recorded once the closing animation
// has led to this call.
void PPterms::PPgo() {
    SettingsStore::instance().setBool(kAcceptedKey, true);
    flow::loadRelative(*this, 1);
}

PUSTOSH_REGISTER {
    reflect::type<Perexod>("Perexod", "state")
        .field("perbutton", &Perexod::perbutton)
        .field("back", &Perexod::back)
        .field("icon", &Perexod::icon)
        .field("load", &Perexod::load)
        .op("PerexodAnim", &Perexod::PerexodAnim)
        .op("PerexodLoka", &Perexod::PerexodLoka);
    reflect::type<nextscene>("nextscene", "state")
        .field("sceneindex", &nextscene::sceneindex)
        .op("PlayGame", &nextscene::PlayGame);
    reflect::type<RestartLevel>("RestartLevel", "state").op("Restart", &RestartLevel::Restart);
    reflect::type<PPterms>("PPterms", "state")
        .field("pp", &PPterms::pp)
        .op("PPaccept", &PPterms::PPaccept)
        .op("PPgo", &PPterms::PPgo);
}

}  // namespace pustosh
