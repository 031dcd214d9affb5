#pragma once
// Base of everything drawn in the world (shape sprites, particle effects). A live renderable
// sits in its scene's RenderRegistry from onEnable to onDisable; the registry keeps them
// sorted by sortingLayer, then order, then creation, re-sorting only when that changes.
#include <cstdint>

#include "platform/render/geometry.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

class RenderRegistry;

// How world units reach the screen this frame.
struct View {
    Affine2 worldToScreen;
    glm::vec2 screenSize{1920.0f, 1080.0f};
    float pixelsPerUnit = 1.0f;
};

class Renderable : public Component {
public:
    Renderable();
    // A copy of a template's prototype: the same draw order, its own creation number, not drawn.
    Renderable(const Renderable& prototype);
    ~Renderable() override;

    // Scene values: draw order, lower first.
    int sortingLayer = 0;
    int order = 0;

    // Adds this frame's triangles in screen pixels.
    virtual void draw(DrawBatch& out, const View& view) = 0;

    std::uint64_t creationSeq() const { return seq_; }
    bool registered() const { return registry_ != nullptr; }

    // Each time it becomes active: joins the draw list.
    void onEnable() override;
    // Each time it stops being active: leaves the draw list.
    void onDisable() override;

private:
    friend class RenderRegistry;
    std::uint64_t seq_;
    RenderRegistry* registry_ = nullptr;
    size_t index_ = 0;                  // position in the registry's list
    int sortedLayer_ = 0, sortedOrder_ = 0;  // the key the list was last sorted by
};

}  // namespace pustosh
