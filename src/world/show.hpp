#pragma once
// Small helpers the world and trade components share: showing an object that may be missing,
// playing a sound source that may be missing, telling the player's contacts, the soldiers' tags.
#include <string_view>

#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh::world {

inline void show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

inline void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

// Whether a trigger contact is the player's.
inline bool isPlayer(const Collider& c) {
    return c.compareTag("Player");
}

// The six armed factions' soldier tags, in the order the factions are usually listed.
inline constexpr std::string_view kSoldierTags[] = {"Military", "CS", "Bandit", "Freedom", "Duty", "Merc"};

// Index of a soldier tag in kSoldierTags, or -1.
inline int soldierTagIndex(std::string_view tag) {
    for (int i = 0; i < 6; ++i)
        if (kSoldierTags[i] == tag) return i;
    return -1;
}

}  // namespace pustosh::world
