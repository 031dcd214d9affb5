/*
 * Keeps borrowed pointers in two lists: renderables, sorted lazily when the draw list is asked
 * for, and cameras, put in creation order as they join. A listed renderable stores its own
 * position, so leaving needs no search. Objects point back to their registry, which turns a second
 * join or a stray leave into a no-op.
 */
#include "platform/render/render_registry.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"
#include "platform/render/renderable.hpp"

namespace pustosh {

void RenderRegistry::add(Renderable& r) {
    if (r.registry_) return;
    r.registry_ = this;
    r.index_ = items_.size();
    items_.push_back(&r);
    dirty_ = true;
}

void RenderRegistry::remove(Renderable& r) {
    if (r.registry_ != this) return;
    size_t i = r.index_;
    // The last item fills the hole, which breaks draw order until the next sort: taking B from [A,
    // B, C, D] leaves [A, D, C].
    if (i != items_.size() - 1) {
        items_[i] = items_.back();
        items_[i]->index_ = i;
    }
    items_.pop_back();
    r.registry_ = nullptr;
    dirty_ = true;
}

const std::vector<Renderable*>& RenderRegistry::drawList() {
    if (!dirty_)
        for (Renderable* r : items_)
            if (r->sortingLayer != r->sortedLayer_ || r->order != r->sortedOrder_) {
                dirty_ = true;
                break;
            }
    if (dirty_) {
        std::sort(items_.begin(), items_.end(), [](const Renderable* a, const Renderable* b) {
            if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
            if (a->order != b->order) return a->order < b->order;
            // std::sort is not stable, so the creation number keeps equal keys from swapping
            // places between sorts.
            return a->seq_ < b->seq_;
        });
        for (size_t i = 0; i < items_.size(); ++i) {
            Renderable* r = items_[i];
            r->index_ = i;
            r->sortedLayer_ = r->sortingLayer;
            r->sortedOrder_ = r->order;
        }
        dirty_ = false;
    }
    return items_;
}

void RenderRegistry::addCamera(Camera& c) {
    if (c.registry_) return;
    c.registry_ = this;
    auto it = std::lower_bound(cameras_.begin(), cameras_.end(), &c,
                               [](const Camera* a, const Camera* b) { return a->seq_ < b->seq_; });
    cameras_.insert(it, &c);
}

void RenderRegistry::removeCamera(Camera& c) {
    if (c.registry_ != this) return;
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
    c.registry_ = nullptr;
}

}  // namespace pustosh
