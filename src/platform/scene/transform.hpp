#pragma once
// Placement of a scene object: local position, rotation (a quaternion, set and read as
// Euler degrees in the z-then-x-then-y order) and local scale under a parent. World placement is
// composed in 3D, so a parent turned 180 degrees about y mirrors its children on screen.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pustosh {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

    // World placement.
    const glm::mat4& localToWorld() const;
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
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

    // Called by GameObject when the parent changes.
    void markDirty();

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
    // The flags and the values a move reads come first, the matrices after them.
    GameObject& owner_;
    mutable bool dirty_ = true;
    mutable bool localDirty_ = true;  // a local value changed since local_ was made
    mutable bool turnDirty_ = true;   // the rotation or the scale changed (or local_ cannot be patched)
    mutable unsigned char signs_ = 0;  // which parts of the position local_ was made with are negative
    mutable bool turnKept_ = false;    // worldRotation_ was made from localRotation_ and parentTurn_
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 local_{1.0f};
    mutable glm::quat parentTurn_{1.0f, 0.0f, 0.0f, 0.0f};
    void refresh() const;
};

}  // namespace pustosh
