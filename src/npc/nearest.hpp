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

class Nearest {
  public:
    std::uint32_t hint = 0;  // where the last search began in the tag's index by place

    // Refreshes from every active object tagged `tagId` (a holder asks about one tag only);
    // returns the object held afterwards.
    GameObject* refresh(const Scene& scene, int tagId, const glm::vec3& from) {
        // The scene's index by x gives the object every one of the tag would be measured to give.
        std::uint32_t departures = 0;
        GameObject* nearest = scene.nearestWithTag(tagId, from, hint, &departures);
        if (!nearest) return held_.get();
        // Found at the address of the object the last refresh found, with nothing gone from the
        // index since: it is that very object, alive and held as it would be held anew.
        if (nearest == held_.address() && departures == departures_) return nearest;
        if (nearest != held_.get()) held_ = Ref<GameObject>(nearest);
        departures_ = departures;
        return nearest;
    }
    GameObject* get() const { return held_.get(); }
    const Ref<GameObject>& held() const { return held_; }
    // Holds `o` as a saved scene or a caller sets it.
    void hold(const Ref<GameObject>& o) {
        held_ = o;
        departures_ = 0;
    }

  private:
    Ref<GameObject> held_;
    std::uint32_t departures_ = 0;  // the index's departures when held_ was found; 0: not found
};

// Distance in x and y only, as the soldiers' rules measure it.
inline float planarDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

}  // namespace pustosh
