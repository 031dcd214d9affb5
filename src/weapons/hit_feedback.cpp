#include "weapons/hit_feedback.hpp"

#include "platform/audio/audio.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/fx.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh::feedback {

namespace {

constexpr float kFlashSeconds = 0.12f;
constexpr float kDeathFlashSeconds = 0.3f;
const Color kFlashColor{1.0f, 0.92f, 0.85f, 1.0f};
constexpr float kCaseReach = 6.0f;  // how far below a gun its case looks for the ground

// The part of a body that is drawn: its "Body" or "Look" child, else the object itself.
GameObject& drawnPart(GameObject& body) {
    for (GameObject* c : body.children())
        if (c->name == "Body" || c->name == "Look") return *c;
    return body;
}

// The effects by number, found once.
const Fx::Effect kBlood{kBloodEffect}, kMutantBlood{kMutantBloodEffect}, kSparks{kSparksEffect},
    kDeath{kDeathEffect}, kMutantDeath{kMutantDeathEffect}, kCase{kCaseEffect};

Fx::Effect bloodOf(Blood b) { return b == Blood::Mutant ? kMutantBlood : kBlood; }

glm::vec2 place(const GameObject& o) {
    const glm::vec3 p = o.transform().position();
    return {p.x, p.y};
}

}  // namespace

void sound(Scene& scene, std::string_view clip, glm::vec2 at, float volume) {
    Audio::Heard heard;
    if (Camera* c = Camera::main(scene)) heard = Audio::heard(at, place(c->gameObject()));
    scene.engine().audio().play(clip, volume * heard.gain, false, heard.pan);
}

void hit(GameObject& body, glm::vec2 at, glm::vec2 travel, Blood blood) {
    Scene& scene = body.scene();
    Fx& fx = Fx::of(scene);
    fx.flash(drawnPart(body), kFlashColor, kFlashSeconds);
    // Blood sprays on along the blow, sparks jump back towards the shooter.
    fx.burst(scene, bloodOf(blood), at, travel);
    fx.burst(scene, kSparks, at, -travel);
    sound(scene, "impact", at, 0.7f);
}

void roundHit(GameObject& body, const GameObject& round, Blood blood, bool killed) {
    const glm::vec3 up = round.transform().up();
    const glm::vec2 at = place(round);
    hit(body, at, {up.x, up.y}, blood);
    if (killed) death(body, at, blood);
}

void blowHit(GameObject& body, const GameObject& striker, Blood blood, bool killed) {
    // Struck about chest high, from the striker's side.
    const glm::vec2 me = place(body) + glm::vec2{0.0f, 0.6f};
    const glm::vec2 travel{me.x >= place(striker).x ? 1.0f : -1.0f, 0.2f};
    hit(body, me, travel, blood);
    if (killed) death(body, me, blood);
}

void death(GameObject& body, glm::vec2 at, Blood blood) {
    Scene& scene = body.scene();
    Fx& fx = Fx::of(scene);
    fx.flash(drawnPart(body), Color{0.8f, 0.1f, 0.08f, 1.0f}, kDeathFlashSeconds);
    fx.burst(scene, blood == Blood::Mutant ? kMutantDeath : kDeath, at, {0.0f, 1.0f});
    fx.burst(scene, bloodOf(blood), at, {0.0f, 1.0f});
}

void playerHurtFrom(GameObject& player, glm::vec2 source) {
    Fx::of(player.scene()).damageFrom(player.scene(), source - place(player));
}

void shellCase(GameObject& gun, glm::vec2 muzzle, glm::vec2 barrel) {
    Scene& scene = gun.scene();
    const glm::vec2 breech = place(gun);
    // Out of the side of the gun away from the muzzle, thrown up and back.
    const glm::vec2 back = glm::length(barrel) > 1e-6f ? -glm::normalize(barrel) : glm::vec2{-1.0f, 0.0f};
    const glm::vec2 throwDir{back.x * 0.5f, 1.0f};
    static const unsigned ground = LayerTable::instance().mask({"Ground"});
    float floorY = breech.y - kCaseReach;
    if (RaycastHit h = scene.physics().raycast(breech, {0.0f, -1.0f}, kCaseReach, ground, false)) floorY = h.point.y;
    Fx::of(scene).burst(scene, kCase, breech + (muzzle - breech) * 0.25f, throwDir, floorY + 0.03f);
}

}  // namespace pustosh::feedback
