#pragma once
// The scene's 2D physics world on Box2D. Box2D headers stay inside src/platform/physics/*.cpp;
// game code sees only these types.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace pustosh {

class Scene;
class GameObject;
class Collider;
class Rigidbody2D;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// Every layer collides with every other unless data/physics.json says otherwise.
constexpr unsigned kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }

    glm::vec2 gravity() const;
    void setGravity(const glm::vec2& g);

    // One fixed step: push placements moved by code to their bodies, step Box2D, read
    // dynamic bodies back, then deliver trigger enter / stay / exit to both sides.
    void step(float h);

    // Queries against the colliders whose layer is in `mask`. Triggers are included unless
    // `includeTriggers` is false.
    Collider* overlapCircle(const glm::vec2& center, float radius, unsigned mask = kAllLayers,
                            bool includeTriggers = true) const;
    std::vector<Collider*> overlapCircleAll(const glm::vec2& center, float radius, unsigned mask = kAllLayers,
                                            bool includeTriggers = true) const;
    Collider* overlapPoint(const glm::vec2& point, unsigned mask = kAllLayers, bool includeTriggers = true) const;
    RaycastHit raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                       unsigned mask = kAllLayers, bool includeTriggers = false) const;

    // Whether colliders on two layers interact (data/physics.json "ignore" pairs). Solid
    // colliders on layers that do not collide pass through each other; trigger pairs on them
    // report nothing.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);
    // Mask of the layers that `layer` interacts with.
    unsigned collisionMask(int layer) const;

    // Counts for tests and benchmarks: bodies (with the colliders' own static bodies),
    // colliders in the world, and trigger pairs touching after the last step.
    size_t bodyCount() const;
    size_t colliderCount() const;
    size_t triggerPairCount() const;

    // Internal: objects holding colliders or bodies whose transform (or a parent's) changed since
    // the last step, filed by GameObject::notePlaceChanged; only their placements are worked out
    // again. Null where an object has let go of everything it held in the world.
    std::vector<GameObject*>& movedObjects() { return moved_; }
    // Internal: a component joined an object holding colliders or bodies (its colliders forget
    // which trigger handlers they found the object lacks).
    void noteComponentAdded(GameObject& o);

    // Internal: the object's layer changed (GameObject::setLayer): its colliders take it at the
    // next step.
    void layerChanged(GameObject& o);

    // The scene is being torn down: no more events, bodies go silently.
    void beginShutdown();
    bool shuttingDown() const { return shuttingDown_; }

    // Bookkeeping used by Rigidbody2D and colliders.
    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    std::vector<GameObject*> moved_;
    bool shuttingDown_ = false;
};

}  // namespace pustosh
