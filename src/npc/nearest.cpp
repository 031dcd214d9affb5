#include "npc/nearest.hpp"

#include <limits>

#include "platform/scene/scene.hpp"

namespace pustosh {

GameObject* Nearest::refresh(const Scene& scene, int tagId, const glm::vec3& from) {
    const auto& all = scene.findAllWithTag(tagId);
    float best = std::numeric_limits<float>::infinity();
    GameObject* nearest = nullptr;
    for (GameObject* o : all) {
        const glm::vec3 d = o->transform().position() - from;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            nearest = o;
        }
    }
    GameObject* current = held.get();
    if (nearest && nearest != current) {
        held = Ref<GameObject>(nearest);
        current = nearest;
    }
    return current;
}

}  // namespace pustosh
