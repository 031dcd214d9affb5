/*
 * Holds independent components that show or hide scene objects at start, on a named operation or
 * as the player enters and leaves an area. Most go through flow::show, which ignores empty
 * references.
 */
#include "state/small_windows.hpp"

#include <spdlog/spdlog.h>

#include "platform/physics/collider.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "state/scene_flow.hpp"

namespace pustosh {

void FirstLoad::start() {
    invoke("Close", kDelay);
}
void FirstLoad::Close() {
    flow::show(loadingwindow, false);
}

void CanvasOn::start() {
    flow::show(canvas, true);
}

void dsactiv::DSActiv() {
    flow::show(deathscreen, true);
}

void LocationOpt::onTriggerEnter(Collider& other) {
    if (other.compareTag("Player")) ++x;
}

void LocationOpt::onTriggerExit(Collider& other) {
    if (other.compareTag("Player")) --x;
}

// Compares the wanted state with the object's own one, so setActive runs only on a difference, and
// a change made elsewhere is undone on the next frame. With two colliders inside x is 2; one
// leaving makes it 1 and the object stays shown.
void LocationOpt::update(float) {
    GameObject* o = location.get();
    if (o && o->activeSelf() != (x > 0)) o->setActive(x > 0);
}

void windowclose::onTriggerExit(Collider& other) {
    if (!other.compareTag("Player")) return;
    GameObject* player = scene().findWithTag("Player");
    if (!player) return;
    for (auto& c : player->components()) {
        // The component is matched by its registered type name and driven by operation names, so
        // its class need not be included here.
        if (c->typeName() != "TalkButtons") continue;
        for (const char* op : {"WindowCSClose", "WindowdutyClose", "WindowBAClose", "WindowFreeClose"}) {
            // Guarded one by one, so an operation that throws is logged and the remaining windows
            // are still closed.
            try {
                reflect::callOperation(*c, op);
            } catch (const std::exception& e) {
                spdlog::warn("windowclose: {}", e.what());
            }
        }
        // The first match ends the search.
        return;
    }
}

PUSTOSH_REGISTER {
    reflect::type<FirstLoad>("FirstLoad", "state")
        .field("loadingwindow", &FirstLoad::loadingwindow)
        .op("Close", &FirstLoad::Close);
    reflect::type<CanvasOn>("CanvasOn", "state").field("canvas", &CanvasOn::canvas);
    reflect::type<dsactiv>("dsactiv", "state")
        .field("deathscreen", &dsactiv::deathscreen)
        .op("DSActiv", &dsactiv::DSActiv);
    reflect::type<LocationOpt>("LocationOpt", "state")
        .field("location", &LocationOpt::location)
        .field("x", &LocationOpt::x);
    reflect::type<windowclose>("windowclose", "state");
}

}  // namespace pustosh
