#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks below at
// fixed moments of the frame (see docs/frame.md); components on inactive objects, or
// disabled ones, receive nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
namespace reflect {
struct TypeInfo;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const reflect::TypeInfo* type() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True when the component, its object and every parent are switched on.
    bool isActiveAndEnabled() const;

    // Run one of this component's operations by name after `seconds` of game time.
    // Scheduling again adds another pending call; nothing cancels one.
    void invoke(std::string_view operation, float seconds);

    // --- hooks -------------------------------------------------------------
    // Early creation step: once, when the object is first active, before any start() of its scene.
    virtual void awake() {}
    // Each time the component becomes active and enabled.
    virtual void onEnable() {}
    // Creation step: once, before the component's first update or fixed step.
    virtual void start() {}
    // Once per frame with the frame's game-time length in seconds.
    virtual void update(float dt) {
        (void)dt;
        missingHooks_ |= kNoUpdate;
    }
    // Once per fixed physics step (0.02 s of game time), before the physics step.
    virtual void fixedUpdate() { missingHooks_ |= kNoFixedUpdate; }
    // Trigger contacts of this object's colliders, after the physics step.
    // The versions here of update, fixedUpdate and the three trigger handlers do nothing and
    // note that this component has no such hook, so the scene and the physics world stop calling
    // it (an override must not call them).
    virtual void onTriggerEnter(Collider& other) {
        (void)other;
        missingHooks_ |= kNoEnter;
    }
    virtual void onTriggerStay(Collider& other) {
        (void)other;
        missingHooks_ |= kNoStay;
    }
    virtual void onTriggerExit(Collider& other) {
        (void)other;
        missingHooks_ |= kNoExit;
    }
    // Bits of the hooks found to be missing.
    static constexpr unsigned char kNoEnter = 1, kNoStay = 2, kNoExit = 4, kNoUpdate = 8, kNoFixedUpdate = 16;
    unsigned char missingHooks() const { return missingHooks_; }
    // Each time the component stops being active and enabled (also before removal).
    virtual void onDisable() {}
    // Once, when the object or component is removed.
    virtual void onDestroy() {}

protected:
    // A copy of a prototype (see TypeBuilder::copiedFromPrototype) starts as a new component:
    // not attached, enabled, never woken or started, no hooks known to be missing. A class whose
    // members include creation numbers or registrations gives its copies their own.
    Component(const Component& prototype) : Object(prototype) {}

private:
    friend class GameObject;
    friend class Scene;
    // The flags the frame's passes test before calling a hook come first, near the object's
    // table of hooks, so a pass over the components mostly reads one cache line of each.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run and onDisable has not
    bool removed_ = false;
    bool startQueued_ = false;
    unsigned char missingHooks_ = 0;
    GameObject* owner_ = nullptr;
    const reflect::TypeInfo* type_ = nullptr;
    size_t updateSlot_ = 0;  // index in the scene's lists of those that may have update / fixedUpdate
    size_t fixedSlot_ = 0;
    std::uint32_t startSlot_ = 0;   // and in its start queue while startQueued_
    std::uint32_t callTarget_ = 0;  // 1 + its entry among the scene's targets of delayed calls, or 0
};

}  // namespace pustosh
