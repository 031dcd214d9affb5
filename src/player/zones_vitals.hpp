#pragma once
// The older vitals record: HP and HungerThirst on the player object, Radiation on the object
// tagged "Rad", BioHazard on the object tagged "Bio". Some hazards, the enemy projectiles and
// some items write it; it keeps its own bars and indicators and nothing in it ends the
// player's life (Player's own vitals are apart).
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "player/zones.hpp"

namespace pustosh {

class HP : public Component {
public:
    Ref<Image> HealthBar;
    float Healthfill = 1.0f;
    Ref<Image> BioBar;
    float Biofill = 0.0f;
    Ref<Image> RadBar;
    float Radfill = 0.0f;
    Ref<AudioSource> ranenA;      // heard once each time health falls below 0.3
    Ref<Animator> ranenAA;        // the injured indicator
    Ref<Animator> radiatonA;      // the radiation indicator
    Ref<Animator> infectedA;      // the contamination indicator
    Ref<Animator> injuredekran;   // the injured overlay
    Ref<AudioSource> umerdixanie;  // played by Umiraet

    // Run by an animation: plays umerdixanie.
    void Umiraet();

    // Creation step: full health, no radiation or contamination.
    void start() override;
    // Each frame: bars, the radiation and contamination drains, the indicators.
    void update(float dt) override;

private:
    bool wasInjured_ = false;
};

class HungerThirst : public Component {
public:
    Ref<Image> hungerbar;
    float hungerfill = 1.0f;
    Ref<Image> thirstbar;
    float thirstfill = 1.0f;

    void start() override;
    // Each frame: bars, hunger and thirst decay (no floor), starving drains HP.Healthfill.
    void update(float dt) override;

private:
    TaggedPlayer<HP> hp_;
};

// Radiation (on the object tagged "Rad": RadBar, Radfill) and BioHazard (on the object tagged
// "Bio": BioBar, Biofill): one bar and one fill each; while the fill is above 0, HP.Healthfill of
// the player loses 0.0001 (radiation) or 0.001 (contamination) per frame.
class HazardRecord : public Component {
public:
    explicit HazardRecord(float drainPerFrame) : drain_(drainPerFrame) {}
    Ref<Image> bar;
    float fill = 0.0f;

    void start() override { fill = 0.0f; }
    // Each frame: the bar, then the drain.
    void update(float dt) override;

private:
    float drain_;
    TaggedPlayer<HP> hp_;
};

}  // namespace pustosh
