#include "platform/render/renderable.hpp"

#include "platform/render/render_registry.hpp"
#include "platform/render/render_seq.hpp"

namespace pustosh {

Renderable::Renderable() : seq_(nextRenderSeq()) {}

Renderable::Renderable(const Renderable& p)
    : Component(p), sortingLayer(p.sortingLayer), order(p.order), seq_(nextRenderSeq()) {}

Renderable::~Renderable() {
    // A scene that is torn down tells nobody; leave the draw list here instead.
    if (registry_) registry_->remove(*this);
}

void Renderable::onEnable() { RenderRegistry::of(scene()).add(*this); }

void Renderable::onDisable() {
    if (registry_) registry_->remove(*this);
}

}  // namespace pustosh
