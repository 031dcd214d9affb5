#pragma once
// Projectiles and the muzzle flash. A projectile flies straight along its own up direction
// for its lifetime; what a contact does depends on the family: a calibre-tagged Bullet is
// stopped by characters and the ground (the receiver reads its tag and applies the damage),
// an enemy projectile takes a fixed amount off the player's older health record and flies on.
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Projectile : public Component {
private:
    // What each frame's flight reads, together, before the rest.
    // The up direction of the rotation it was last worked out for (a shot does not turn in flight).
    glm::vec3 up_{0.0f};
    glm::quat upOf_{0.0f, 0.0f, 0.0f, 0.0f};

public:
    float speed = 10.0f;    // world units per second
    float lifetime = 1.0f;  // seconds until the projectile removes itself

    // The character that fired it (the gun's nearest ancestor bearing a character's tag), set as
    // the shot is made. A projectile never touches the one that fired it: its own body neither
    // stops it nor takes its damage, wherever the shot starts.
    Ref<GameObject> shooter;

    // Tells its body how fast it will fly (physics files it for that flight).
    void onEnable() override;
    // Creation step: the lifetime starts.
    void start() override;
    // Each frame: straight flight along the up direction, no gravity or drag.
    void update(float dt) override;
    void DestroyBullet();
};

// Tags whose colliders stop a Bullet (by name, and by tag id).
bool stopsBullet(std::string_view tag);
bool stopsBullet(int tagId);

// The character a gun belongs to: the gun object or its nearest ancestor tagged as a character
// (a soldier's faction, "Mutant" or "Player"); null when it hangs under none.
GameObject* shooterOf(GameObject& gun);
// Marks `projectile` (an object just made from a projectile template) as fired by `gun`'s character.
void markShooter(GameObject* projectile, GameObject& gun);
// Whether `touched` is the projectile's own shooter or a part of it: the contact is then ignored by
// the projectile and by the receiver alike. False for anything that is not a projectile.
bool firedBy(const GameObject& projectile, const GameObject& touched);
// Whether `projectile` is a projectile that the player fired.
bool firedByPlayer(const GameObject& projectile);

class Bullet : public Projectile {
public:
    // A collider entering the trigger area: stopped by characters and the ground, not by props.
    void onTriggerEnter(Collider& other) override;
};

// One enemy projectile class and the health fill it takes from the player per contact.
struct EnemyBulletKind {
    const char* className;
    float damage;
};
extern const EnemyBulletKind kEnemyBullets[3];

class EnemyBullet : public Projectile {
public:
    explicit EnemyBullet(const EnemyBulletKind& kind) : kind_(&kind) {}
    const EnemyBulletKind& kind() const { return *kind_; }
    // The player entering the trigger area is hurt once per entry; the projectile flies on.
    void onTriggerEnter(Collider& other) override;

private:
    const EnemyBulletKind* kind_;
};

class MuzzleFlash : public Component {
public:
    float flifetime = 0.05f;  // seconds until the flash removes itself
    // Creation step: the flash's time starts.
    void start() override;
    void DestroyFire();
};

}  // namespace pustosh
