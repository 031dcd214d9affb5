#pragma once
// The live renderables and cameras of one scene. Components join on onEnable and leave on
// onDisable (or when destroyed with their scene), so the lists only ever hold active objects
// and nothing scans the scene to find what to draw.
#include <cstddef>
#include <vector>

#include "platform/scene/scene.hpp"

namespace pustosh {

class Renderable;
class Camera;

class RenderRegistry : public SceneExtension {
public:
    // The registry of a scene (made on first use; it lives as long as the scene).
    static RenderRegistry& of(Scene& scene) { return scene.extension<RenderRegistry>(); }

    void add(Renderable& r);
    void remove(Renderable& r);
    // Live renderables in draw order. Sorts only when something joined, left, or changed its
    // sortingLayer / order since the last call.
    const std::vector<Renderable*>& drawList();
    size_t size() const { return items_.size(); }

    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    // The first active camera (earliest created among the live ones), or null.
    Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

private:
    std::vector<Renderable*> items_;
    std::vector<Camera*> cameras_;
    bool dirty_ = false;
};

}  // namespace pustosh
