#pragma once
// Transform writes that skip what would change nothing. Soldiers set their facing, guns their
// aim and the walking points their kept rotation every frame, mostly to the value they already
// hold; each write marks the object and everything under it for re-placing, which the physics
// sync and every later position read then pay for. A write is skipped only when it is certain to
// leave the transform bit for bit as it is: the same input as the last write, under a parent
// whose placement (for a rotation: whose rotation) has not changed since, with the transform still
// holding what that write left. (What a world-space write leaves depends only on its input and
// the parent's placement; for a rotation, on the parent's rotation alone.)
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pustosh {

class Transform;

class SteadyRotation {
  public:
    // Sets the world rotation `q`, unless the transform already holds the result of doing so.
    void set(Transform& t, const glm::quat& q);

  private:
    bool valid_ = false;
    bool hadParent_ = false;
    glm::quat input_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat local_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat parentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class SteadyPosition {
  public:
    // Sets the world position `p`, unless the transform already holds the result of doing so.
    void set(Transform& t, const glm::vec3& p);

  private:
    bool valid_ = false;
    bool hadParent_ = false;
    glm::vec3 input_{0.0f};
    glm::vec3 local_{0.0f};
    glm::mat4 parent_{1.0f};
};

// Sets the local scale unless it is already exactly `s`.
void setLocalScaleIfChanged(Transform& t, const glm::vec3& s);

}  // namespace pustosh
