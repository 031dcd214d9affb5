#pragma once
// The scene's 2D physics world on Box2D (the only place that includes Box2D).
namespace pustosh {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
    ~PhysicsWorld();
    // One fixed step: push moved transforms, step, pull dynamic bodies, dispatch trigger events.
    void step(float h);
    // The scene is being torn down: no more events.
    void beginShutdown() { shuttingDown_ = true; }
    bool shuttingDown() const { return shuttingDown_; }
    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    bool shuttingDown_ = false;
};

}  // namespace pustosh
