#include "platform/scene/transform.hpp"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/game_object.hpp"

namespace pustosh {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    // Snap tiny round-off to whole angles so 180 stays 180 and -0 stays 0.
    float r = std::round(a);
    if (std::fabs(a - r) < 1e-4f) a = r;
    if (a >= 360.0f) a = 0.0f;
    return a;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    owner_.notePlaceChanged();
    for (GameObject* c : owner_.children()) c->transform().markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    localDirty_ = true;
    dirty_ = false;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    localDirty_ = turnDirty_ = true;
    turnKept_ = false;
    dirty_ = false;
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localDirty_ = turnDirty_ = true;
    dirty_ = false;
    markDirty();
}

glm::mat4 Transform::composeLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

namespace {

bool finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float signedZero(bool negative) { return negative ? -0.0f : 0.0f; }

}  // namespace

// The product T * R * S term by term. For finite values every entry of T * R and of (T * R) * S
// is a sum in which at most one term can be other than zero (the others are a zero of the
// identity's or of the scale's times a finite number): the sum is that term when it is not zero,
// and otherwise a zero that is -0 only when every term is -0 (round to nearest adds +0 and -0 to
// +0). A product of a zero and a finite number is a zero signed by the two signs. So each entry
// is its one term, worked out with the same operations glm uses, or a zero whose sign follows from
// the signs of the others. Anything not finite (or a rotation whose entries are not) goes through
// the general product. transform_test checks this against composeLocal.
glm::mat4 Transform::composeLocalQuick(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    if (!finite3(p) || !finite3(s) || !finite(glm::vec4(q.x, q.y, q.z, q.w))) return composeLocal(p, q, s);
    // The rotation as glm's mat3_cast makes it: r[column][row].
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    const float r[3][3] = {{1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy)},
                           {2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx)},
                           {2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy)}};
    for (const auto& col : r)
        if (!std::isfinite(col[0]) || !std::isfinite(col[1]) || !std::isfinite(col[2])) return composeLocal(p, q, s);
    // The translation column: p + 0 (a -0 becomes +0), never -0.
    const float t[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    const bool tNeg[3] = {t[0] < 0.0f, t[1] < 0.0f, t[2] < 0.0f};
    // (T * R)[j][i] (j, i < 3): 1 * r[j][i], 0 * r[j][k] for the two other rows k, t[i] * 0.
    float tr[3][3];
    for (int j = 0; j < 3; ++j) {
        const bool columnNeg = std::signbit(r[j][0]) && std::signbit(r[j][1]) && std::signbit(r[j][2]);
        for (int i = 0; i < 3; ++i) tr[j][i] = r[j][i] != 0.0f ? r[j][i] : signedZero(columnNeg && tNeg[i]);
    }
    // ((T * R) * S)[j][i]: tr[j][i] * s[j], tr[k][i] * (0 * s[j]) for k != j, t[i] * (0 * s[j]).
    // Row 3 of columns 0-2 is a sum of zeros all signed like s[j]; column 3 is T's.
    glm::mat4 m;
    for (int j = 0; j < 3; ++j) {
        const float sj = s[j];
        const bool sNeg = std::signbit(sj);
        for (int i = 0; i < 3; ++i) {
            const float term = tr[j][i] * sj;
            if (term != 0.0f) {
                m[j][i] = term;
                continue;
            }
            bool allNeg = std::signbit(term) && tNeg[i] != sNeg;
            for (int k = 0; k < 3; ++k)
                if (k != j) allNeg = allNeg && std::signbit(tr[k][i]) != sNeg;
            m[j][i] = signedZero(allNeg);
        }
        m[j][3] = signedZero(sNeg);
    }
    m[3] = glm::vec4(t[0], t[1], t[2], 1.0f);
    return m;
}

// Why a new position needs only the last column: with T = translate(I, p), R = mat4_cast(q) and
// S = scale(I, s), T's column 3 is (p + 0, 1) for finite p (the identity's zeros are added to p,
// which turns -0 into +0 and leaves everything else), and every other column of T, R and S is the
// same whatever p is. In T * R the columns 0-2 meet p only as p_k * 0 (R's w row is zero), a zero
// signed like p_k; in (T * R) * S the columns 0-2 meet T's column 3 only through products with S's
// signed zeros, again a zero signed like p_k; column 3 of the product is exactly T's column 3 (the
// other terms are zeros added to it, and a zero plus +0 is +0). So for finite values the product's
// columns 0-2 depend on p only through which p_k are negative, and column 3 is (p + 0, 1).
// transform_test checks this against composeLocal.
const glm::mat4& Transform::localMatrix() const {
    if (!localDirty_) return local_;
    const glm::vec3& p = localPosition_;
    const bool finitePlace = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    const auto signs = static_cast<unsigned char>((p.x < 0.0f ? 1 : 0) | (p.y < 0.0f ? 2 : 0) | (p.z < 0.0f ? 4 : 0));
    if (turnDirty_ || signs != signs_ || !finitePlace) {
        local_ = composeLocalQuick(localPosition_, localRotation_, localScale_);
        turnDirty_ = !(finitePlace && finite(local_[0]) && finite(local_[1]) && finite(local_[2]));
        signs_ = signs;
    } else {
        local_[3] = glm::vec4(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f);
    }
    localDirty_ = false;
    return local_;
}

void Transform::refresh() const {
    if (!dirty_) return;
    const glm::mat4& local = localMatrix();
    if (Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        // A parent that moved without turning leaves the world rotation as it was.
        const glm::quat parentTurn = p->rotation();
        if (!turnKept_ || std::memcmp(&parentTurn, &parentTurn_, sizeof parentTurn) != 0) {
            worldRotation_ = glm::normalize(parentTurn * localRotation_);
            parentTurn_ = parentTurn;
            turnKept_ = true;
        }
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        turnKept_ = false;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    refresh();
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& p) {
    if (Transform* par = parent())
        setLocalPosition(par->inverseTransformPoint(p));
    else
        setLocalPosition(p);
}

glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    if (Transform* par = parent())
        setLocalRotation(glm::inverse(par->rotation()) * q);
    else
        setLocalRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) { return turnedAboutZ(aboutYX(d.x, d.y), d.z); }

glm::quat Transform::aboutYX(float xDegrees, float yDegrees) {
    glm::quat qx = glm::angleAxis(xDegrees * kDeg, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(yDegrees * kDeg, glm::vec3(0, 1, 0));
    return qy * qx;
}

glm::quat Transform::turnedAboutZ(const glm::quat& yx, float zDegrees) {
    glm::quat qz = glm::angleAxis(zDegrees * kDeg, glm::vec3(0, 0, 1));
    return glm::normalize(yx * qz);
}

glm::vec3 Transform::quatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    float s = -at(1, 2);
    s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    float x = std::asin(s);
    float y, z;
    if (std::fabs(s) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

}  // namespace pustosh
