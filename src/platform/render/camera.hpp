#pragma once
// The orthographic world camera. The camera object's world x-y is the centre of the view;
// `size` is half the view's height in world units; the width follows the window's aspect.
// The first active camera renders. The conversions use the engine's screen size
// (Input::screenSize, pixels, origin top-left, y down), so they work headless too.
#include <glm/glm.hpp>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

class RenderRegistry;
class Scene;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Scene values.
    float size = 5.0f;
    Color background{0.08f, 0.09f, 0.11f, 1.0f};
    // Drawing only: moves the picture by this many world units (a screen shake). Not a scene
    // value and not part of the state: touches and world conversions ignore it.
    glm::vec2 shakeOffset{0.0f};

    // The camera drawing the scene, or null.
    static Camera* main(Scene& scene);

    glm::vec2 screenSize() const;
    float pixelsPerUnit() const;
    // Screen pixels to a world point (z = 0) and back.
    glm::vec3 screenToWorld(glm::vec2 screenPx) const;
    glm::vec2 worldToScreen(const glm::vec3& world) const;

    std::uint64_t creationSeq() const { return seq_; }

    // Each time it becomes active: it may become the main camera.
    void onEnable() override;
    // Each time it stops being active.
    void onDisable() override;

private:
    friend class RenderRegistry;
    std::uint64_t seq_;
    RenderRegistry* registry_ = nullptr;
};

// The pure conversions behind Camera (centre in world units, size, screen size in pixels).
glm::vec3 screenToWorld(glm::vec2 center, float size, glm::vec2 screen, glm::vec2 screenPx);
glm::vec2 worldToScreen(glm::vec2 center, float size, glm::vec2 screen, const glm::vec3& world);

}  // namespace pustosh
