/*
 * Turns the input system's touch list into marker objects, keeping the link between finger and
 * marker in `touches` from one frame to the next. Each update walks the list once: a Began touch
 * appends an entry, and Moved and Ended find it again by finger identifier. When that lookup
 * misses, the touch is skipped. The registration exposes the template and the table under their
 * field names.
 */
#include "player/multiple_touch.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

std::string multipleTouch::markerName(int fingerId) {
    return "Touch" + std::to_string(fingerId);
}

// Linear search for the first entry with this identifier; a miss gives touches.end(), which
// callers must test before dereferencing.
std::vector<touchLocation>::iterator multipleTouch::entry(int fingerId) {
    return std::find_if(touches.begin(), touches.end(),
                        [fingerId](const touchLocation& t) { return t.touchId == fingerId; });
}

void multipleTouch::update(float) {
    const std::vector<Touch>& now = engine().input().touches();
    if (now.empty()) return;
    const Camera* cam = gameObject().getComponent<Camera>();
    // The touch's world point on the plane of this object; markers lie at z = 0.
    auto world = [&](const Touch& t) {
        // Without a Camera on this object the raw touch position serves as the world point.
        const glm::vec3 w = cam ? cam->screenToWorld(t.position) : glm::vec3(t.position, 0.0f);
        return glm::vec3(w.x, w.y, 0.0f);
    };
    for (const Touch& t : now) {
        switch (t.phase) {
            case TouchPhase::Began: {
                spdlog::info("touch began");
                GameObject* marker = nullptr;
                if (circle) {
                    marker = scene().instantiate(*circle, world(t), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    if (marker) marker->name = markerName(t.fingerId);
                }
                // The entry is added even when marker is null, so later phases still match this
                // finger and just have nothing to move or destroy.
                touches.emplace_back(t.fingerId, marker);
                break;
            }
            case TouchPhase::Ended: {
                spdlog::info("touch ended");
                auto it = entry(t.fingerId);
                if (it == touches.end()) break;
                // Destroyed before the erase, which invalidates the iterator leading to the
                // marker.
                if (GameObject* m = it->circle.get()) scene().destroy(m);
                touches.erase(it);
                break;
            }
            case TouchPhase::Moved: {
                spdlog::info("touch is moving");
                auto it = entry(t.fingerId);
                if (it == touches.end()) break;
                if (GameObject* m = it->circle.get()) m->transform().setPosition(world(t));
                break;
            }
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }
}

PUSTOSH_REGISTER {
    reflect::type<multipleTouch>("multipleTouch", "player")
        .field("circle", &multipleTouch::circle)
        .field("touches", &multipleTouch::touches);
}

}  // namespace pustosh
