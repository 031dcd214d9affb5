/*
 * Gives components one-line access to the engine's scene requests and time scale, to the
 * start-of-play flag and to objects behind references. Empty references are skipped, so callers
 * need no check of their own.
 */
#include "state/scene_flow.hpp"

#include <string>

#include "platform/anim/animator.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh::flow {

void loadRelative(Component& from, int offset) {
    from.engine().requestSceneOffset(offset);
}

void loadNamed(Component& from, std::string_view name) {
    // A string_view does not convert to std::string implicitly, hence the explicit construction.
    from.engine().requestScene(std::string(name));
}

void startPlay() {
    PlayerDispatch::canexchangeinfowithcloud = true;
}

void setTimeScale(Component& from, float scale) {
    from.engine().timeScale = scale;
}

void show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

void trigger(const Ref<Animator>& animator, std::string_view name) {
    if (Animator* a = animator.get()) a->setTrigger(name);
}

}  // namespace pustosh::flow
