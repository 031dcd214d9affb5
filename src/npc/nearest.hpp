#pragma once
// The nearest active object of one tag, as soldiers and their guns keep it: refreshed from the
// scene's index of the tag by place, compared by squared distance over x, y and z, the first
// created of equals wins, and an empty tag keeps what was held.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

struct Nearest {
    Ref<GameObject> held;
    std::uint32_t hint = 0;  // where the last search began in the tag's index by place

    // Refreshes from every active object tagged `tagId`; returns the object held afterwards.
    GameObject* refresh(const Scene& scene, int tagId, const glm::vec3& from) {
        // The scene's index by x gives the object every one of the tag would be measured to give.
        GameObject* nearest = scene.nearestWithTag(tagId, from, hint);
        GameObject* current = held.get();
        if (nearest && nearest != current) {
            held = Ref<GameObject>(nearest);
            current = nearest;
        }
        return current;
    }
    GameObject* get() const { return held.get(); }
};

// Distance in x and y only, as the soldiers' rules measure it.
inline float planarDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

}  // namespace pustosh
