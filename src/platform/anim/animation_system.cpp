#include "platform/anim/animation_system.hpp"

#include <algorithm>

#include "platform/anim/animator.hpp"

namespace pustosh {

namespace {
bool earlier(const auto& entry, std::uint64_t order) { return entry.order < order; }
}  // namespace

void AnimationSystem::insert(const Entry& e) {
    auto it = std::lower_bound(live_.begin(), live_.end(), e.order, [](const Entry& x, std::uint64_t o) { return earlier(x, o); });
    if (it != live_.end() && it->order == e.order) {
        it->animator = e.animator;
        return;
    }
    live_.insert(it, e);
}

void AnimationSystem::add(Animator& a) {
    Entry e{a.order(), &a};
    if (advancing_) {
        // The list of a running pass stays as it is; the newcomer runs from the next frame.
        joining_.push_back(e);
        return;
    }
    insert(e);
}

void AnimationSystem::remove(Animator& a) {
    const std::uint64_t order = a.order();
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), [&](const Entry& e) { return e.order == order; }),
                   joining_.end());
    auto it = std::lower_bound(live_.begin(), live_.end(), order, [](const Entry& x, std::uint64_t o) { return earlier(x, o); });
    if (it == live_.end() || it->order != order) return;
    if (advancing_) {
        if (it->animator) {
            it->animator = nullptr;
            ++holes_;
        }
    } else {
        live_.erase(it);
    }
}

size_t AnimationSystem::running() const {
    size_t n = 0;
    for (auto& e : live_)
        if (e.animator) ++n;
    return n + joining_.size();
}

void AnimationSystem::advance(float dt) {
    advancing_ = true;
    // Events may switch off, remove or create Animators: removed ones leave holes, new ones
    // wait in joining_ and run from the next frame.
    for (size_t i = 0; i < live_.size(); ++i) {
        Animator* a = live_[i].animator;
        if (a && a->isActiveAndEnabled()) a->advance(dt);
    }
    advancing_ = false;
    if (holes_) {
        live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Entry& e) { return !e.animator; }), live_.end());
        holes_ = 0;
    }
    for (auto& e : joining_)
        if (e.animator) insert(e);
    joining_.clear();
}

}  // namespace pustosh
