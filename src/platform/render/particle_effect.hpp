#pragma once
// A short-lived particle effect (muzzle flash, smoke, rain). Particles are born at the
// object's place (anywhere in `area`, in the object's local units), fly along the object's up
// direction within `spread` degrees, fall with `gravity`, slow with `drag`, and fade from
// startColor/size to endColor/endSize over their lifetime. They live in world space, so
// moving the object does not drag the live particles along.
//
// The simulation runs in update() with the engine's random generator (deterministic, also
// headless, and stopped while time is stopped); only the drawing needs a window.
#include <string>
#include <vector>

#include "platform/render/renderable.hpp"
#include "platform/scene/block_pool.hpp"

namespace pustosh {

class ParticleEffect : public Renderable {
public:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float life;
    };
    // Storage from the block pool: every muzzle flash fills and drops a few.
    using ParticleList = pool::Vector<Particle>;

private:
    // What each frame's update reads comes first (its own state, then the scene values it uses),
    // what a burst and the drawing read after. The data's order of the values is the registration's.
    ParticleList particles_;
    float elapsed_ = 0.0f;
    float pending_ = 0.0f;  // fractional particles owed by the rate
    bool emitting_ = false;
    bool burstDue_ = false;
    bool finished_ = false;

public:
    // Scene values.
    bool loop = false;            // start a new cycle when one ends
    bool destroyOnEnd = false;    // remove the object once emission ended and every particle died
    bool playOnEnable = true;
    int count = 50;               // at most this many particles alive at once
    int burst = 0;                // particles born at once when a cycle starts
    float rate = 10.0f;           // particles born per second during a cycle
    float duration = 1.0f;        // seconds of one emission cycle
    float gravity = 0.0f;         // world units per second squared, downward (negative rises)
    float drag = 0.0f;            // fraction of speed lost per second
    float lifetime = 1.0f;        // seconds each particle lives
    glm::vec2 speed{1.0f, 2.0f};  // [min, max] start speed, world units per second
    float spread = 30.0f;         // full cone angle in degrees around the object's up
    glm::vec2 area{0.0f, 0.0f};   // emission box (local units) around the object
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float size = 0.1f;            // world units (diameter or side) at birth
    float endSize = 0.1f;         // at death
    float stretch = 0.0f;         // > 0: a rect particle is drawn as a streak this many seconds of its motion long (rain)
    std::string shape = "circle";  // "circle" or "rect"

    // Starts a new cycle (with its burst). Operation "Play".
    void Play();
    // Stops emitting; live particles finish their lives. Operation "Stop".
    void Stop();
    bool emitting() const { return emitting_; }
    bool playing() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    const ParticleList& particles() const { return particles_; }

    void onEnable() override;
    // Once per frame: emission, motion and deaths.
    void update(float dt) override;
    void draw(DrawBatch& out, const View& view) override;

private:
    std::vector<glm::vec2> scratch_;
    void emit(int n);
};

// One step of particles' lives: ageing (the dead leave, order not kept), gravity, drag, motion.
void advanceParticles(ParticleEffect::ParticleList& particles, float gravity, float drag, float dt);
// Draws particles with the look (colours, sizes, shape, stretch) of an effect's scene values.
void drawParticles(const ParticleEffect& look, const ParticleEffect::ParticleList& particles, DrawBatch& out,
                   const View& view, std::vector<glm::vec2>& scratch);

}  // namespace pustosh
