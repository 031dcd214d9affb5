#pragma once
// Effects that only show what happened: bursts of particles (blood, sparks, shell casings),
// flashes of a hit body, the marker at the screen's edge pointing where damage came from, and
// names shown over things lying on the ground. They live beside the scene's objects, not among
// them, and draw from a random generator of their own, so they never change what the game does
// or the state hash of a run; headless nothing is drawn, but bursts are still counted (tests
// check that a hit makes exactly one).
//
// A burst's look is a template "fx/NAME" (data/templates/fx/) whose root carries a
// ParticleEffect: its count, lifetime, speed, spread, gravity, drag, colours, sizes, shape,
// stretch and area are used; burst gives the number of particles.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/particle_effect.hpp"
#include "platform/scene/random.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

class GameObject;

class Fx : public SceneExtension {
public:
    static Fx& of(Scene& scene) { return scene.extension<Fx>(); }
    Fx();
    ~Fx() override;

    // An effect's name resolved once to a number, the same in every scene, for callers that
    // burst the same effect shot after shot (no name lookup per burst).
    struct Effect {
        explicit Effect(std::string_view name);
        int id;
    };

    // Throws particles of the effect "fx/NAME" from `at`, around the direction `dir`. Particles
    // that fall below `floorY` land there, bounce a little and lie until their life ends
    // (casings on the ground). An unknown or broken effect is logged once and shows nothing.
    void burst(Scene& scene, std::string_view effect, glm::vec2 at, glm::vec2 dir, float floorY = -1e30f);
    void burst(Scene& scene, Effect effect, glm::vec2 at, glm::vec2 dir, float floorY = -1e30f);
    // Bursts made so far, of one effect or of all.
    int bursts(std::string_view effect) const;
    int bursts() const { return total_; }

    // Flashes every shape sprite under `root` towards `color` for `seconds`, fading back.
    void flash(GameObject& root, Color color, float seconds);
    int flashes() const { return flashes_; }

    // The player was hurt from the direction `dir` (world x-y, from the player towards the
    // source): a red marker glows at that side of the screen and fades.
    void damageFrom(const Scene& scene, glm::vec2 dir);
    struct Marker {
        glm::vec2 dir{0.0f};
        double at = -1e9;  // scene time it was made
    };
    static constexpr float kMarkerSeconds = 1.2f;
    const std::array<Marker, 4>& markers() const { return markers_; }

    // A name shown over a thing in the world this frame (the caller repeats it every frame
    // while it should show); the list starts anew each engine frame.
    struct Label {
        std::string text;
        glm::vec2 at;
        Color color;
    };
    void label(const Scene& scene, std::string text, glm::vec2 at, Color color = {1.0f, 0.95f, 0.8f, 1.0f});
    // The labels of the frame that has just run.
    const std::vector<Label>& labels(const Scene& scene) const;

    // Live particle groups, moved on by the scene's game time since the last call (nothing
    // moves while time is stopped). The renderer calls it once a frame.
    struct Group {
        std::shared_ptr<const ParticleEffect> look;
        ParticleEffect::ParticleList particles;
        float floorY = -1e30f;
    };
    void advance(const Scene& scene);
    static constexpr size_t kMaxGroups = 256;
    const std::vector<Group>& groups() const { return groups_; }
    int particleCount() const;

private:
    // Per effect number: its look (loaded at its first burst) and its bursts so far.
    struct Slot {
        std::shared_ptr<const ParticleEffect> look;
        bool looked = false;
        int count = 0;
    };
    Random random_;
    std::vector<Slot> effects_;
    std::vector<Group> groups_;
    std::vector<Group> spare_;  // emptied groups kept for their storage
    std::array<Marker, 4> markers_{};
    std::vector<Label> labels_;
    std::uint64_t labelsFrame_ = ~0ULL;
    double last_ = -1.0;
    int total_ = 0;
    int flashes_ = 0;
    int nextMarker_ = 0;

    const std::shared_ptr<const ParticleEffect>& look(Scene& scene, Slot& slot, int id);
};

}  // namespace pustosh
