/*
 * Holds one shake level, trauma_, that kick raises and update fades and turns into the camera's
 * shakeOffset. Kicks come from request, from the Shake operation and from update itself when the
 * watched player's health drops sharply. The component has to sit on the camera's own object, as
 * both request and camera() look there.
 */
#include "player/screen_shake.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/reflect/type_builder.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/player_options.hpp"
#include "platform/services/settings_store.hpp"
#include "player/player.hpp"

namespace pustosh {

namespace {

// Guns whose shot jolts the view: machine gun, rifles of the big calibres, shotgun, Gauss.
struct GunKick {
    const char* firearm;
    float strength;
};
constexpr GunKick kGunKicks[] = {
    {"PKM", ScreenShake::kHeavyGun},          {"SVD", ScreenShake::kHeavyGun},
    {"SVDC", ScreenShake::kHeavyGun},         {"Mosinka", ScreenShake::kHeavyGun},
    {"RemingtonMSR", ScreenShake::kHeavyGun}, {"TOZ", ScreenShake::kHeavyGun},
    {"GaussRifle", ScreenShake::kHeavyGun * 1.3f},
};

}  // namespace

// Names are compared exactly; null or an unlisted class gives kLightGun, which is 0 and which
// request and kick both ignore.
float ScreenShake::gunStrength(const char* firearmClass) {
    if (!firearmClass) return kLightGun;
    for (const GunKick& k : kGunKicks)
        if (std::strcmp(k.firearm, firearmClass) == 0) return k.strength;
    return kLightGun;
}

void ScreenShake::request(Scene& scene, float strength) {
    if (!(strength > 0.0f)) return;
    Camera* cam = Camera::main(scene);
    if (!cam) return;
    if (ScreenShake* s = cam->gameObject().getComponent<ScreenShake>()) s->kick(strength);
}

Camera* ScreenShake::camera() { return gameObject().getComponent<Camera>(); }

void ScreenShake::kick(float strength) {
    const SettingsStore& store = SettingsStore::instance();
    // Options are read again only when the store's version has changed, so a new setting takes
    // effect at the next kick.
    if (store.version() != seenOptions_) {
        seenOptions_ = store.version();
        enabledByOptions_ = readOptions(store).screenShake;
    }
    if (!enabledByOptions_ || !(strength > 0.0f) || !isActiveAndEnabled()) return;
    trauma_ = std::min(1.0f, trauma_ + strength);
}

void ScreenShake::start() {
    if (Player* p = player.get()) lastHealth_ = p->Healthfill;
}

void ScreenShake::update(float dt) {
    if (Player* p = player.get()) {
        // A hit takes health away at once; the slow drains of radiation and hunger do not shake.
        const float drop = lastHealth_ - p->Healthfill;
        // A drop of 0.3 gives 0.6 * 1.5 = 0.9, while a drop of 0.05 is raised to the 0.6 floor and
        // gives 0.36. The negative starting lastHealth_ blocks a kick until a health value has
        // been noted.
        if (lastHealth_ >= 0.0f && drop >= hitDrop && !p->dead()) kick(kHit * std::clamp(drop / 0.2f, 0.6f, 1.6f));
        lastHealth_ = p->Healthfill;
    }
    if (trauma_ > 0.0f) {
        time_ += dt;
        // The fade is linear: at duration 0.35 a level of 0.3 is gone in about 0.1 s. The 0.01
        // floor avoids dividing by zero.
        trauma_ = std::max(0.0f, trauma_ - dt / std::max(duration, 0.01f));
    } else {
        time_ = 0.0f;
    }
    // Two sums of sines at unrelated rates: a jittery wobble that always starts from rest.
    const float w = 6.2831853f * frequency * time_;
    const glm::vec2 wobble{std::sin(w) * 0.7f + std::sin(w * 2.31f + 1.3f) * 0.3f,
                           std::sin(w * 1.17f + 0.4f) * 0.7f + std::sin(w * 2.73f + 2.1f) * 0.3f};
    // Squaring softens weak shakes: a level of 0.3 leaves 0.09 of the amplitude, a level of 1 all
    // of it.
    offset_ = wobble * (amplitude * trauma_ * trauma_);
    if (Camera* c = camera()) c->shakeOffset = offset_;
}

void ScreenShake::onDisable() {
    // Without this reset the last offset would stay on the camera, as update is what normally
    // brings it back to zero.
    trauma_ = 0.0f;
    offset_ = {0.0f, 0.0f};
    if (Camera* c = camera()) c->shakeOffset = offset_;
}

PUSTOSH_REGISTER {
    reflect::type<ScreenShake>("ScreenShake", "player")
        .field("player", &ScreenShake::player)
        .field("amplitude", &ScreenShake::amplitude)
        .field("duration", &ScreenShake::duration)
        .field("frequency", &ScreenShake::frequency)
        .field("hitDrop", &ScreenShake::hitDrop)
        .op("Shake", &ScreenShake::kick);
}

}  // namespace pustosh
