#include "npc/steady_transform.hpp"

#include <cstring>

#include "platform/scene/transform.hpp"

namespace pustosh {

namespace {

// Bit for bit, so that a -0 is never taken for a 0.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether `t` sits under a parent placed as `parent` (or, with `hadParent` false, under none).
bool sameParent(const Transform& t, bool hadParent, const glm::mat4& parent) {
    const Transform* p = t.parent();
    if (!p) return !hadParent;
    return hadParent && same(p->localToWorld(), parent);
}

glm::mat4 parentPlacement(const Transform& t) {
    const Transform* p = t.parent();
    return p ? p->localToWorld() : glm::mat4(1.0f);
}

}  // namespace

void SteadyRotation::set(Transform& t, const glm::quat& q) {
    // A world rotation becomes the local one through the parent's rotation alone (its place plays
    // no part), so a parent that only moved still leaves the write with nothing to change.
    if (valid_ && same(q, input_) && same(t.localRotation(), local_)) {
        const Transform* p = t.parent();
        if (p ? hadParent_ && same(p->rotation(), parentRotation_) : !hadParent_) return;
    }
    t.setRotation(q);
    valid_ = true;
    hadParent_ = t.parent() != nullptr;
    input_ = q;
    local_ = t.localRotation();
    const Transform* p = t.parent();
    parentRotation_ = p ? p->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void SteadyPosition::set(Transform& t, const glm::vec3& p) {
    if (valid_ && same(p, input_) && same(t.localPosition(), local_) && sameParent(t, hadParent_, parent_))
        return;
    t.setPosition(p);
    valid_ = true;
    hadParent_ = t.parent() != nullptr;
    input_ = p;
    local_ = t.localPosition();
    parent_ = parentPlacement(t);
}

void setLocalScaleIfChanged(Transform& t, const glm::vec3& s) {
    if (!same(t.localScale(), s)) t.setLocalScale(s);
}

}  // namespace pustosh
