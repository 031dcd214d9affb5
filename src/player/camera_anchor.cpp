/*
 * Places the point the camera follows, from the player, the aim marker and the view's width.
 * place() does the work: it picks a side, moves the look-ahead, updates the held ground height and
 * bounds the resulting x. The side, look-ahead and ground carry over between frames; start and
 * snap take the look-ahead and ground at once, while update normally eases.
 */
#include "player/camera_anchor.hpp"

#include <algorithm>
#include <cmath>

#include "platform/reflect/type_builder.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"
#include "player/player.hpp"

namespace pustosh {

float CameraAnchor::bound(float x, float hw, float lo, float hi) {
    if (!(hi > lo)) return x;
    // With ends 0 and 10 and a half width of 8 the limits would cross (8 and 2), which std::clamp
    // does not allow, so the centre 5 is used.
    if (hi - lo <= 2.0f * hw) return (lo + hi) * 0.5f;
    return std::clamp(x, lo + hw, hi - hw);
}

float CameraAnchor::heldGround(float held, float y, bool grounded, float rise) {
    if (grounded) return y;
    if (y < held) return y;                  // falling past the last ground: follow down
    // Held 0, rise 3.5 and y 5 give 1.5; that height then stays while y is between 1.5 and 5.
    if (y > held + rise) return y - rise;    // climbing far above it: keep the player in view
    return held;
}

float CameraAnchor::halfWidth() {
    const Camera* c = camera.get();
    if (!c) return 0.0f;
    const glm::vec2 screen = c->screenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    return c->size * aspect;
}

void CameraAnchor::place(float dt, bool now) {
    Player* p = player.get();
    if (!p) return;
    const glm::vec3 at = p->transform().position();
    if (GameObject* marker = scope.get()) {
        const float dx = marker->transform().position().x - at.x;
        // Inside the dead band the old side stays, so a marker near the player does not swing the
        // view.
        if (std::fabs(dx) > sideDeadBand) side_ = dx > 0.0f ? 1 : -1;
    }
    const float hw = halfWidth();
    const float wanted = static_cast<float>(side_) * lookAhead * hw;
    // The clamp stops a long frame from overshooting: at speed 2, 0.1 s covers a fifth of the gap.
    look_ = now ? wanted : look_ + (wanted - look_) * std::clamp(lookSpeed * dt, 0.0f, 1.0f);
    ground_ = now ? at.y : heldGround(ground_, at.y, p->isGrounded, rise);
    transform().setPosition({bound(at.x + look_, hw, minX, maxX), ground_ + height, at.z});
    placed_ = true;
}

void CameraAnchor::start() { place(0.0f, true); }

// If start found no player, the first update that has one jumps there instead of easing from zero.
void CameraAnchor::update(float dt) { place(dt, !placed_); }

void CameraAnchor::snap() { place(0.0f, true); }

PUSTOSH_REGISTER {
    reflect::type<CameraAnchor>("CameraAnchor", "player")
        .field("player", &CameraAnchor::player)
        .field("scope", &CameraAnchor::scope)
        .field("camera", &CameraAnchor::camera)
        .field("height", &CameraAnchor::height)
        .field("lookAhead", &CameraAnchor::lookAhead)
        .field("lookSpeed", &CameraAnchor::lookSpeed)
        .field("sideDeadBand", &CameraAnchor::sideDeadBand)
        .field("rise", &CameraAnchor::rise)
        .field("minX", &CameraAnchor::minX)
        .field("maxX", &CameraAnchor::maxX);
}

}  // namespace pustosh
