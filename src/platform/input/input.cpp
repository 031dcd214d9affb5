/*
 * Collects input events as they arrive and turns them into a stable picture of one frame. Touch
 * events, typed text and key counts wait in pending members, and actions keep a live state beside
 * their frame state, until beginFrame() publishes them all at once. Readers therefore see the same
 * touches and actions throughout a frame, provided beginFrame() runs once per frame after the
 * events are pushed and before anything reads. Axes are the exception: a new value is visible to
 * axis() immediately.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace pustosh {

const char* touchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

Input::Input() = default;

void Input::touchDown(int f, const glm::vec2& p) { pending_.push_back({f, TouchPhase::Began, p}); }
void Input::touchMove(int f, const glm::vec2& p) { pending_.push_back({f, TouchPhase::Moved, p}); }
void Input::touchUp(int f, const glm::vec2& p) { pending_.push_back({f, TouchPhase::Ended, p}); }
// The empty position is not read: beginFrame() only changes the phase, so a cancelled touch keeps
// its last known place.
void Input::touchCancel(int f) { pending_.push_back({f, TouchPhase::Canceled, {}}); }

void Input::setAction(std::string_view action, bool down) {
    ActionState& a = actions_[std::string(action)];
    // Only a change from up to down sets the latch, which outlives a release that comes before the
    // next beginFrame(). Repeated downs of a held action add nothing.
    if (down && !a.now) a.latch = true;
    a.now = down;
}

void Input::setActionSource(std::string_view action, int source, bool down) {
    ActionState& a = actions_[std::string(action)];
    auto it = std::find(a.sources.begin(), a.sources.end(), source);
    // A source is listed once however often it reports down, so a single release is enough to
    // remove it.
    if (down && it == a.sources.end()) a.sources.push_back(source);
    if (!down && it != a.sources.end()) a.sources.erase(it);
    setAction(action, !a.sources.empty());
}

// This leaves the per-device values alone, so the next setAxisSource() call on the same axis
// replaces what is set here.
void Input::setAxis(std::string_view a, float v) { axes_[std::string(a)].value = std::clamp(v, -1.0f, 1.0f); }

void Input::setAxisSource(std::string_view axis, int source, float v) {
    AxisState& a = axes_[std::string(axis)];
    auto it = std::find_if(a.sources.begin(), a.sources.end(), [&](auto& p) { return p.first == source; });
    if (it == a.sources.end())
        a.sources.emplace_back(source, v);
    else
        it->second = v;
    // The sign survives the comparison: -0.8 from one device beats 0.5 from another. On a tie the
    // device that reported first wins, since only a strictly larger magnitude replaces it.
    float best = 0.0f;
    for (auto& [src, val] : a.sources)
        if (std::abs(val) > std::abs(best)) best = val;
    a.value = std::clamp(best, -1.0f, 1.0f);
}

// The frame state is left as it is, so an action that was held shows up as released after the next
// beginFrame(). Touches are not affected and have to be cancelled separately.
void Input::releaseAll() {
    for (auto& [name, a] : actions_) {
        a.sources.clear();
        a.now = a.latch = false;
    }
    for (auto& [name, a] : axes_) {
        a.sources.clear();
        a.value = 0.0f;
    }
}
void Input::typeText(std::string_view utf8) { typedPending_ += utf8; }
void Input::pressBackspace() { ++backspacesPending_; }

void Input::pressEnter() { ++entersPending_; }

// The mark is copied along with the touch from frame to frame, so one call covers the rest of the
// press. A new Began resets it.
void Input::markOverUi(size_t i) {
    if (i < touches_.size()) touches_[i].overUi = true;
}

void Input::beginFrame() {
    // Touches that ended or were cancelled last frame are gone; the rest are stationary
    // unless an event moves them.
    std::vector<Touch>& next = scratch_;
    next.clear();
    for (auto& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        Touch s = t;
        s.phase = TouchPhase::Stationary;
        s.deltaPosition = {0, 0};
        next.push_back(s);
    }
    // A finger goes down or up at most once per frame: a second change (a tap shorter than a
    // frame, or a lift and a new touch) waits for the next frame with everything after it.
    changedFingers_.clear();
    deferredFingers_.clear();
    carry_.clear();
    auto has = [](const std::vector<int>& v, int f) { return std::find(v.begin(), v.end(), f) != v.end(); };
    // Down, up, down of one finger within a frame spreads over three: Began now, Ended in the
    // next, Began in the one after. Once a finger is deferred its moves wait too, or they would
    // overtake the lift before them.
    for (auto& e : pending_) {
        const bool change = e.phase != TouchPhase::Moved;
        if (has(deferredFingers_, e.finger) || (change && has(changedFingers_, e.finger))) {
            if (!has(deferredFingers_, e.finger)) deferredFingers_.push_back(e.finger);
            carry_.push_back(e);
            continue;
        }
        if (change) changedFingers_.push_back(e.finger);
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
            if (it != next.end()) {
                *it = {e.finger, TouchPhase::Began, e.pos, {0, 0}};
            } else {
                next.push_back({e.finger, TouchPhase::Began, e.pos, {0, 0}});
            }
            continue;
        }
        if (it == next.end()) continue;  // an event for a finger that is not down changes nothing
        if (e.phase == TouchPhase::Canceled) {
            it->phase = TouchPhase::Canceled;
            continue;
        }
        // Several moves in one frame add up: from x = 10 to 14 and then 20 gives a delta of 10.
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        // A finger that went down this frame stays "Began" even if it moved.
        if (it->phase != TouchPhase::Began) it->phase = e.phase;
    }
    // The deferred events become the head of the queue, ahead of whatever arrives later. Swapping
    // also keeps the storage of both lists for reuse.
    pending_.swap(carry_);
    touches_.swap(next);
    for (auto& [name, a] : actions_) {
        // The old held state must be saved first, since pressed and released are the differences
        // between the two. A tap between frames gives held without prev now, and prev without held
        // in the next frame.
        a.prev = a.held;
        a.held = a.now || a.latch;
        a.latch = false;
    }
    typed_ = std::move(typedPending_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    typedPending_.clear();
    backspaces_ = backspacesPending_;
    backspacesPending_ = 0;
    enters_ = entersPending_;
    entersPending_ = 0;
}

bool Input::actionHeld(std::string_view a) const {
    auto it = actions_.find(std::string(a));
    return it != actions_.end() && it->second.held;
}

bool Input::actionPressed(std::string_view a) const {
    auto it = actions_.find(std::string(a));
    return it != actions_.end() && it->second.held && !it->second.prev;
}

bool Input::actionReleased(std::string_view a) const {
    auto it = actions_.find(std::string(a));
    return it != actions_.end() && !it->second.held && it->second.prev;
}

float Input::axis(std::string_view a) const {
    auto it = axes_.find(std::string(a));
    return it == axes_.end() ? 0.0f : it->second.value;
}

}  // namespace pustosh
