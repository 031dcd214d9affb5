#include "platform/scene/transform.hpp"

#include <cassert>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

Transform::Transform([[maybe_unused]] GameObject& owner) { assert(&gameObject() == &owner); }

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    GameObject& o = gameObject();
    o.notePlaceChanged();
    for (GameObject* c : o.children()) c->transform().markDirty();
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
#if defined(__SSE2__)
    // x - x is 0 for a finite x and NaN otherwise.
    const __m128 x = _mm_loadu_ps(&v.x);
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(x, x), _mm_setzero_ps())) == 0xF;
#else
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
#endif
}

}  // namespace

// The product T * R * S without the general products. For finite values every entry of T * R and
// of (T * R) * S is a sum in which at most one term can be other than zero (the others are a zero
// of the identity's or of the scale's times a finite number: a zero signed by the two signs). Such
// a sum is that one term plus any of the zeros, and a sum of zeros is -0 only when every term is
// -0 (round to nearest). So each column is its one term per entry, worked out with the same
// operations glm uses, plus a zero that is -0 exactly where all the other terms are:
// - (T * R)[j] = R[j] + (the signs of t where every entry of R[j] is negative, else +0), t = p + 0;
// - ((T * R) * S)[j] = (T * R)[j] * s[j] + a zero that is -0 where every (T * R)[k][i] (k != j) and
//   t[i], each times a zero signed like s[j], is -0;
// - column 3 is (t, 1).
// Anything not finite (in the position, the scale or the rotation's entries) goes through the
// general product. transform_test checks this against composeLocal.
glm::mat4 Transform::composeLocalQuick(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
#if defined(__SSE2__)
    // The rotation as glm's mat3_cast makes it.
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    const __m128 r0 = _mm_setr_ps(1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f);
    const __m128 r1 = _mm_setr_ps(2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f);
    const __m128 r2 = _mm_setr_ps(2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f);
    const __m128 pv = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
    const __m128 sv = _mm_setr_ps(s.x, s.y, s.z, 0.0f);
    const __m128 zero = _mm_setzero_ps();
    // x - x is 0 for a finite x and NaN otherwise.
    auto finiteLanes = [&](__m128 v) { return _mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(v, v), zero)); };
    if ((finiteLanes(r0) & finiteLanes(r1) & finiteLanes(r2) & finiteLanes(pv) & finiteLanes(sv)) != 0xF)
        return composeLocal(p, q, s);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 t = _mm_add_ps(pv, zero);  // lane 3 is +0 here, 1 in the matrix
    const __m128 tSigns = _mm_and_ps(t, sign);
    auto turned = [&](__m128 r) { return _mm_add_ps(r, (_mm_movemask_ps(r) & 7) == 7 ? tSigns : zero); };
    const __m128 a0 = turned(r0), a1 = turned(r1), a2 = turned(r2);
    auto scaled = [&](__m128 main, __m128 other1, __m128 other2, float sj) {
        const __m128 by = _mm_set1_ps(sj);
        const __m128 flip = _mm_and_ps(by, sign);
        __m128 z = _mm_and_ps(_mm_xor_ps(other1, flip), _mm_xor_ps(other2, flip));
        z = _mm_and_ps(_mm_and_ps(z, _mm_xor_ps(tSigns, flip)), sign);
        return _mm_add_ps(_mm_mul_ps(main, by), z);
    };
    glm::mat4 m;
    _mm_storeu_ps(&m[0][0], scaled(a0, a1, a2, s.x));
    _mm_storeu_ps(&m[1][0], scaled(a1, a0, a2, s.y));
    _mm_storeu_ps(&m[2][0], scaled(a2, a0, a1, s.z));
    m[3] = glm::vec4(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f);
    return m;
#else
    return composeLocal(p, q, s);
#endif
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
    if (turnDirty_ || signs != (bits_ & kSigns) || !finitePlace) {
        local_ = composeLocalQuick(localPosition_, localRotation_, localScale_);
        turnDirty_ = !(finitePlace && finite(local_[0]) && finite(local_[1]) && finite(local_[2]));
        bits_ = static_cast<unsigned char>((bits_ & ~kSigns) | signs);
    } else {
        local_[3] = glm::vec4(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f);
    }
    localDirty_ = false;
    return local_;
}

void Transform::refreshNow() const {
    const glm::mat4& local = localMatrix();
    assert(!(bits_ & kRoot) || !gameObject().parent());
    if (Transform* p = (bits_ & kRoot) ? nullptr : parent()) {
        bits_ &= static_cast<unsigned char>(~kRoot);
        world_ = p->localToWorld() * local;
        // A parent that moved without turning leaves the world rotation as it was.
        const glm::quat parentTurn = p->rotation();
        if (!turnKept_ || std::memcmp(&parentTurn, &parentTurn_, sizeof parentTurn) != 0) {
            worldRotation_ = glm::normalize(parentTurn * localRotation_);
            parentTurn_ = parentTurn;
            turnKept_ = true;
        }
    } else {
        // The world placement is local_ and localRotation_ as they stand (worldRotation_, and
        // turnKept_ with it, stay as a child last made them: still true to the local rotation).
        bits_ |= kRoot;
    }
    dirty_ = false;
}

void Transform::setPosition(const glm::vec3& p) {
    if (Transform* par = parent())
        setLocalPosition(par->inverseTransformPoint(p));
    else
        setLocalPosition(p);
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
