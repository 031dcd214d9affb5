#pragma once
// Advances every running animation controller of a scene once per frame and fires clip events.
namespace pustosh {

class Scene;

class AnimationSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}
    void advance(float dt);
    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

}  // namespace pustosh
