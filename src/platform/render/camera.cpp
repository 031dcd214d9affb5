/*
 * Converts between screen pixels and world units for a flat view, and keeps each enabled camera
 * listed in its scene's render registry. The member conversions pass the camera's position, size
 * and the input's screen size to the free functions. Enabling adds the camera; disabling or
 * destroying it removes it if registry_ is set.
 */
#include "platform/render/camera.hpp"

#include <algorithm>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_seq.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

namespace {
// size is half the visible height in world units: size 5 on a 1080-pixel-high screen gives 540 / 5
// = 108 pixels per unit. Width does not affect the scale.
float unitsToPixels(float size, glm::vec2 screen) { return screen.y * 0.5f / std::max(size, 1e-6f); }
}  // namespace

// Pixel y grows downward and world y upward, hence the minus. At 108 pixels per unit, a point 108
// pixels above the screen's middle is one unit above center.
glm::vec3 screenToWorld(glm::vec2 center, float size, glm::vec2 screen, glm::vec2 px) {
    const float ppu = unitsToPixels(size, screen);
    return {center.x + (px.x - screen.x * 0.5f) / ppu, center.y - (px.y - screen.y * 0.5f) / ppu, 0.0f};
}

glm::vec2 worldToScreen(glm::vec2 center, float size, glm::vec2 screen, const glm::vec3& w) {
    const float ppu = unitsToPixels(size, screen);
    return {screen.x * 0.5f + (w.x - center.x) * ppu, screen.y * 0.5f - (w.y - center.y) * ppu};
}

Camera::Camera() : seq_(nextRenderSeq()) {}

Camera::~Camera() {
    if (registry_) registry_->removeCamera(*this);
}

Camera* Camera::main(Scene& scene) { return RenderRegistry::of(scene).mainCamera(); }

glm::vec2 Camera::screenSize() const { return engine().input().screenSize; }

float Camera::pixelsPerUnit() const { return unitsToPixels(size, screenSize()); }

glm::vec3 Camera::screenToWorld(glm::vec2 px) const {
    glm::vec3 c = transform().position();
    return pustosh::screenToWorld({c.x, c.y}, size, screenSize(), px);
}

glm::vec2 Camera::worldToScreen(const glm::vec3& world) const {
    glm::vec3 c = transform().position();
    return pustosh::worldToScreen({c.x, c.y}, size, screenSize(), world);
}

void Camera::onEnable() { RenderRegistry::of(scene()).addCamera(*this); }

void Camera::onDisable() {
    if (registry_) registry_->removeCamera(*this);
}

PUSTOSH_REGISTER {
    reflect::type<Camera>("Camera", "engine")
        .property<float>(
            "size", [](const Camera& c) { return c.size; },
            [](Camera& c, const float& v) {
                // Written as a negation so that NaN is refused too; v <= 0 would let it through.
                if (!(v > 0.0f)) throw reflect::DataError("must be greater than 0, got " + std::to_string(v));
                c.size = v;
            })
        .field("background", &Camera::background);
}

}  // namespace pustosh
