#pragma once
// The screen shake: a short jolt of the picture when the player is hit, a lighter one when a
// heavy gun fires. It moves only the drawing of the main camera (Camera::shakeOffset), never
// the camera object, so aiming, touches and the state of the game are the same with or without
// it. The player switches it off in the options ("Тряска экрана").
//
// Anything may ask for a shake:  ScreenShake::request(scene(), ScreenShake::kHeavyGun);
// Requests add up to a cap and fade out over `duration`; the wobble is a fixed function of time
// (no random draws), so a shake never changes what the seeded generator gives the game.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Camera;
class Player;
class Scene;

class ScreenShake : public Component {
  public:
    // Strengths for request(): 1 is the strongest shake.
    static constexpr float kHit = 0.6f;       // a hit on the player (scaled up by a heavy hit)
    static constexpr float kHeavyGun = 0.3f;  // a shot of a heavy gun
    static constexpr float kLightGun = 0.0f;  // other guns do not shake

    Ref<Player> player;      // whose hits shake the view (scene value; unset: no hit shakes)
    float amplitude = 0.35f; // world units of the strongest shake (scene value)
    float duration = 0.35f;  // seconds a full-strength shake lasts (scene value)
    float frequency = 22.0f; // wobbles per second (scene value)
    float hitDrop = 0.01f;   // a fall of health in one frame at least this big is a hit

    // Asks the shake of the scene's main camera for a jolt of `strength` (0..1). Does nothing
    // when the player switched shaking off or the camera has no ScreenShake.
    static void request(Scene& scene, float strength);
    // The strength a shot of the given firearm class asks for (kLightGun for most guns).
    static float gunStrength(const char* firearmClass);

    void kick(float strength);  // adds a jolt (operation "Shake" with a strength)
    float strength() const { return trauma_; }
    glm::vec2 offset() const { return offset_; }

    void start() override;
    void update(float dt) override;
    void onDisable() override;

  private:
    Camera* camera();
    float trauma_ = 0.0f, time_ = 0.0f, lastHealth_ = -1.0f;
    glm::vec2 offset_{0.0f};
    std::uint64_t seenOptions_ = ~std::uint64_t{0};
    bool enabledByOptions_ = true;
};

}  // namespace pustosh
