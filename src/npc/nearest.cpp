#include "npc/nearest.hpp"

#include "platform/scene/scene.hpp"

namespace pustosh {

GameObject* Nearest::refresh(const Scene& scene, int tagId, const glm::vec3& from) {
    // The scene's index by x gives the object every one of the tag would be measured to give.
    GameObject* nearest = scene.nearestWithTag(tagId, from);
    GameObject* current = held.get();
    if (nearest && nearest != current) {
        held = Ref<GameObject>(nearest);
        current = nearest;
    }
    return current;
}

}  // namespace pustosh
