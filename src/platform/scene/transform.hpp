#pragma once
// Placement of a scene object: local position, rotation (a quaternion, set and read as
// Euler degrees in the z-then-x-then-y order) and local scale under a parent. World placement is
// composed in 3D, so a parent turned 180 degrees about y mirrors its children on screen.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pustosh {

class GameObject;

class Transform {
public:
    // Every transform is the one member of its object of this type (the object is found from it).
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const;  // (in game_object.hpp)
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

    // World placement. A root's world placement is its local one: the same matrix and turn.
    const glm::mat4& localToWorld() const {
        refresh();
        return (bits_ & kRoot) ? local_ : world_;
    }
    glm::vec3 position() const { return glm::vec3(localToWorld()[3]); }
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const {
        refresh();
        return (bits_ & kRoot) ? localRotation_ : worldRotation_;
    }
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    glm::vec3 lossyScale() const;

    // World rotation applied to +y, +x and +z.
    glm::vec3 up() const;
    glm::vec3 right() const;
    glm::vec3 forward() const;

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    void translate(const glm::vec3& delta) { setPosition(position() + delta); }

    // Euler degrees <-> quaternion: rotation about z first, then x, then y. Angles read back
    // lie in [0, 360).
    static glm::quat eulerToQuat(const glm::vec3& degrees);
    // The same in two parts, for a turn about z applied again and again over fixed x and y
    // angles (an animated limb): eulerToQuat(d) == turnedAboutZ(aboutYX(d.x, d.y), d.z) bit for bit.
    static glm::quat aboutYX(float xDegrees, float yDegrees);
    static glm::quat turnedAboutZ(const glm::quat& yx, float zDegrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

    // The placement changed: this transform and those below it are worked out again.
    void markDirty();
    // Called by GameObject when it is given another parent (or none).
    void parentChanged() {
        bits_ &= static_cast<unsigned char>(~kRoot);
        markDirty();
    }

    // The local matrix, translate * rotate * scale of the local values, as glm composes it.
    // Kept between refreshes: a transform whose parent moved reuses it, and one whose position
    // alone changed rebuilds only the translation column (the other columns of the product depend
    // on the position through the signs of its parts only; see transform.cpp).
    const glm::mat4& localMatrix() const;
    // The same product worked out from scratch every time (what localMatrix() must equal bit
    // for bit).
    static glm::mat4 composeLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    // The same product with the same bits, worked out entry by entry for finite values (most
    // entries of it are a single term); through composeLocal for anything else.
    static glm::mat4 composeLocalQuick(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

private:
    // What a move writes and what the physics step reads of a moved root fill the first 96
    // bytes: the flags, the local position and rotation (32 bytes, which share their cache line
    // with the object's own fields that a move reads) and the local matrix (the world matrix of
    // a root; a line of its own). What only a child or a turn reads comes after them.
    static constexpr unsigned char kSigns = 7;  // which parts of the position local_ was made with are negative
    // No parent at the last refresh: the world placement is the local one. Cleared whenever the
    // object is given a parent (a new object starts without it), so that a refresh finds a root
    // without reading the object's parent.
    static constexpr unsigned char kRoot = 8;
    mutable bool dirty_ = true;
    mutable bool localDirty_ = true;  // a local value changed since local_ was made
    mutable bool turnDirty_ = true;   // the rotation or the scale changed (or local_ cannot be patched)
    mutable unsigned char bits_ = 0;  // kSigns and kRoot
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 local_{1.0f};
    glm::vec3 localScale_{1.0f};
    mutable bool turnKept_ = false;  // worldRotation_ is normalize(parentTurn_ * localRotation_)
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // a child's
    mutable glm::mat4 world_{1.0f};                            // a child's
    mutable glm::quat parentTurn_{1.0f, 0.0f, 0.0f, 0.0f};
    // Room that keeps the object holding it a whole number of cache lines (the pool then starts
    // it on a line, and the fields above fall on the lines they are grouped by).
    std::uint32_t spare_[2] = {0, 0};
    void refresh() const {
        if (dirty_) refreshNow();
    }
    void refreshNow() const;
};

}  // namespace pustosh
