#pragma once
// The player's firearm. All twenty guns share this one behaviour; each is registered under its
// own class name and draws from its own reserve of the player's AmmoCount. Everything else that
// makes a pistol differ from a sniper rifle (magazine, fire delay, reload time, projectile) is a
// value set on the gun object.
#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "weapons/ammo_count.hpp"

namespace pustosh {

class Text;
class Image;
class AudioSource;

// One firearm class: its registered name, the scene tag of the gun object that carries it
// and the reserve it reloads from.
struct FirearmKind {
    const char* className;
    const char* tag;
    int AmmoCount::*reserve;
};
extern const FirearmKind kFirearms[20];
const FirearmKind* findFirearmKind(std::string_view className);

class Firearm : public Component {
public:
    explicit Firearm(const FirearmKind& kind) : kind_(&kind) {}

    int maxAmmo = 0;
    int currentAmmo = 0;
    float reloadtime = 1.0f;
    Ref<GameObject> player;  // holder of the AmmoCount; unset: the nearest ancestor carrying one
    TemplateRef bullet;
    Ref<GameObject> shotPoint;
    Ref<GameObject> fireballPoint;
    TemplateRef fireball;
    Ref<AudioSource> reloading;
    Ref<AudioSource> shot;
    float timeBtwShots = 0.0f;
    float startTimeBtwShots = 0.1f;
    Ref<Text> ammoCount;
    bool canshot = false;

    const FirearmKind& kind() const { return *kind_; }
    // The reserve this gun draws from, or null when the player carries no AmmoCount.
    int* reserve();

    // Creation step: the shared "cartridges" text; a single cartridge leaves the gun unable to fire.
    void start() override;
    // Each activation: the shared text is rewritten by the gun now carried.
    void onEnable() override;
    // Each frame while carried: the ammunition text, the reload ring beside it and the
    // fire-delay countdown.
    void update(float dt) override;
    // How far a reload has gone, 0..1, or a negative value when none is under way.
    float reloadProgress() const;

    void Shot();
    void Reload();
    void Reloadtime();

private:
    const FirearmKind* kind_;
    Ref<AmmoCount> holder_;
    int shownAmmo_ = -1;
    int shownReserve_ = -1;
    double reloadStarted_ = -1.0;  // scene time of the reload under way, or negative
    Ref<GameObject> ring_;         // "ReloadRing" under the ammunition text, with its "Fill"
    Ref<Image> ringFill_;
    void bindHolder();
    void showReload();
};

}  // namespace pustosh
