#pragma once
// Advances every running animation controller of a scene once per frame and fires clip events.
// Animators join the list when they become active and enabled and leave it when they stop, so
// a frame never scans the scene; they advance in creation order.
#include <cstddef>
#include <cstdint>
#include <vector>


namespace pustosh {

class Scene;
class Animator;

class AnimationSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}
    // Advances every live Animator by `dt` seconds of game time (0 while time stands still).
    void advance(float dt);
    Scene& scene() const { return scene_; }

    // Called by Animator::onEnable / onDisable (and its destructor).
    void add(Animator& a);
    void remove(Animator& a);
    // Animators currently running.
    size_t running() const;

private:
    // An Animator is listed only while it runs: its onDisable and its destructor take it off (or
    // empty its entry during a pass), so a listed pointer is always to a live Animator.
    struct Entry {
        std::uint64_t order;
        Animator* animator;  // emptied by remove() during a pass
    };
    Scene& scene_;
    std::vector<Entry> live_;     // by creation order
    std::vector<Entry> joining_;  // added while a pass runs; merged after it
    bool advancing_ = false;
    size_t holes_ = 0;

    void insert(const Entry& e);
};

}  // namespace pustosh
