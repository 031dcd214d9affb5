#include "weapons/projectile.hpp"

#include <array>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

namespace {

constexpr std::string_view kBulletStoppers[] = {"Military", "CS",     "Bandit", "Freedom", "Duty",
                                                 "Merc",     "Player", "Zemlya", "Mutant"};

// The tag ids the rules below compare with, interned once.
struct ProjectileTags {
    std::array<int, std::size(kBulletStoppers)> stoppers;
    int player, ground;
    static const ProjectileTags& get() {
        static const ProjectileTags tags = [] {
            TagTable& t = TagTable::instance();
            ProjectileTags out{};
            for (size_t i = 0; i < out.stoppers.size(); ++i) out.stoppers[i] = t.intern(kBulletStoppers[i]);
            out.player = t.intern("Player");
            out.ground = t.intern("Zemlya");
            return out;
        }();
        return tags;
    }
};

struct NoRefs : reflect::RefContext {
    GameObject* object(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
};

// The older health record of the player: on the object that was hit, or else on the object
// tagged "Player". Null while no such component exists.
Component* playerHealth(Collider& other) {
    if (Component* hp = other.gameObject().getComponent("HP")) return hp;
    GameObject* p = other.scene().findWithTag(ProjectileTags::get().player);
    return p ? p->getComponent("HP") : nullptr;
}

}  // namespace

const EnemyBulletKind kEnemyBullets[3] = {
    {"BulletEnemy", 0.1f},
    {"BulletEnemyBig", 1.2f},
    {"BulletEnemySVD", 0.5f},
};

bool stopsBullet(std::string_view tag) {
    for (std::string_view t : kBulletStoppers)
        if (t == tag) return true;
    return false;
}

bool stopsBullet(int tagId) {
    for (int t : ProjectileTags::get().stoppers)
        if (t == tagId) return true;
    return false;
}

GameObject* shooterOf(GameObject& gun) {
    const int ground = ProjectileTags::get().ground;
    for (GameObject* o = &gun; o; o = o->parent())
        if (o->tagId() != ground && stopsBullet(o->tagId())) return o;
    return nullptr;
}

void markShooter(GameObject* projectile, GameObject& gun) {
    if (!projectile) return;
    if (auto* p = projectile->getComponent<Projectile>()) p->shooter = Ref<GameObject>(shooterOf(gun));
}

bool firedByPlayer(const GameObject& projectile) {
    const auto* p = projectile.getComponent<Projectile>();
    const GameObject* own = p ? p->shooter.get() : nullptr;
    return own && own->tagId() == ProjectileTags::get().player;
}

bool firedBy(const GameObject& projectile, const GameObject& touched) {
    const auto* p = projectile.getComponent<Projectile>();
    const GameObject* own = p ? p->shooter.get() : nullptr;
    if (!own) return false;
    for (const GameObject* o = &touched; o; o = o->parent())
        if (o == own) return true;
    return false;
}

void Projectile::start() { invoke("DestroyBullet", lifetime); }

namespace {

// A root placed by a finite position and rotation has its local rotation as its world rotation and
// its local position plus zero as its world position (what its kept matrix holds; see
// Transform::localMatrix). The scale does not enter: the matrix's last column is the translation's
// times the scale's last column, (0, 0, 0, 1), whatever the scale is. One sum tells: it is finite only
// if every part is (a sum of large parts that overflows merely sends the shot the usual way).
bool plainRoot(const Transform& t) {
    if (!t.knownRoot() && t.gameObject().parent()) return false;
    const glm::vec3& p = t.localPosition();
    const glm::quat& q = t.localRotation();
    return std::isfinite(p.x + p.y + p.z + q.x + q.y + q.z + q.w);
}

}  // namespace

void Projectile::onEnable() {
    auto* rb = gameObject().getComponent<Rigidbody2D>();
    if (!rb) return;
    const Transform& t = transform();
    const glm::vec3 v = ((plainRoot(t) ? t.localRotation() : t.rotation()) * glm::vec3(0.0f, 1.0f, 0.0f)) * speed;
    rb->expectTravel({v.x, v.y});
}

void Projectile::update(float dt) {
    Transform& t = transform();
    // A shot is nearly always a root: its move is worked out from its local values, without
    // bringing its matrices up to date first (the physics step does that once, after every move).
    const bool root = plainRoot(t);
    const glm::quat r = root ? t.localRotation() : t.rotation();
    if (std::memcmp(&r, &upOf_, sizeof r) != 0) {
        up_ = r * glm::vec3(0.0f, 1.0f, 0.0f);  // as Transform::up() makes it
        upOf_ = r;
    }
    const glm::vec3 delta = up_ * (speed * dt);
    if (root) {
        const glm::vec3& p = t.localPosition();
        t.setLocalPosition(glm::vec3(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f) + delta);  // position() + delta
    } else {
        t.translate(delta);
    }
}

void Projectile::DestroyBullet() { scene().destroy(&gameObject()); }

void Bullet::onTriggerEnter(Collider& other) {
    if (firedBy(gameObject(), other.gameObject())) return;
    if (stopsBullet(other.gameObject().tagId())) DestroyBullet();
}

void EnemyBullet::onTriggerEnter(Collider& other) {
    if (other.gameObject().tagId() != ProjectileTags::get().player) return;
    if (firedBy(gameObject(), other.gameObject())) return;
    Component* hp = playerHealth(other);
    const reflect::FieldInfo* f = hp && hp->type() ? hp->type()->field("Healthfill") : nullptr;
    if (!f) return;
    NoRefs refs;
    f->set(*hp, f->get(*hp).get<float>() - kind_->damage, refs);
}

void MuzzleFlash::start() { invoke("DestroyFire", flifetime); }

void MuzzleFlash::DestroyFire() { scene().destroy(&gameObject()); }

// The fields and operation every projectile class shares.
template <class T>
void flight(reflect::TypeBuilder<T> b) {
    b.copiedFromPrototype()
        .field("speed", static_cast<float T::*>(&Projectile::speed))
        .field("lifetime", static_cast<float T::*>(&Projectile::lifetime))
        .op("DestroyBullet", &Projectile::DestroyBullet);
}

PUSTOSH_REGISTER {
    flight(reflect::type<Bullet>("Bullet", "weapons"));
    for (const EnemyBulletKind& k : kEnemyBullets)
        flight(reflect::type<EnemyBullet>(k.className, "weapons", [&k] { return std::make_unique<EnemyBullet>(k); }));
    reflect::type<MuzzleFlash>("fireball", "weapons")
        .copiedFromPrototype()
        .field("flifetime", &MuzzleFlash::flifetime)
        .op("DestroyFire", &MuzzleFlash::DestroyFire);
}

}  // namespace pustosh
