#pragma once
// Small props of the world: rotating lamps, the crane with its up and down buttons, a decoration
// a sniper shot removes, and soldier posts that tell whether a soldier occupies them.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Animator;
class AudioSource;
class Collider;
class Transform;

class LampRotation : public Component {
  public:
    Transform* thistratnsform = nullptr;  // its own placement, taken at creation
    float rotationspeed = 1.0f;           // degrees per frame (scene value)

    void start() override;
    // Each frame: turn by rotationspeed degrees about the screen's normal (not scaled by time).
    void update(float dt) override;
};

class Kran : public Component {
  public:
    Ref<AudioSource> start_, process, stop;  // sounds ("start", "process", "stop")
    Ref<Animator> animkran;                  // parameter "kranverx": the crane is up
    int proverka = 1;

    void Verx();
    void Vniz();
    // Run by the crane's animation.
    void KranV() { ++proverka; }
    void KranVN() { --proverka; }
    void StartKran();
    void Process();
    void StopKran();

    void start() override { proverka = 1; }
};

class KranButtonOpen : public Component {
  public:
    Ref<GameObject> kranbuttonUP, kranbuttonDOWN;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class DDekor : public Component {
  public:
    float dekorhp = 1.0f;

    void start() override { dekorhp = 1.0f; }
    void onTriggerEnter(Collider& other) override;
    void update(float dt) override;
};

class PositionCheck : public Component {
  public:
    bool zanyat = false;     // a soldier occupies the post
    Ref<GameObject> engine;  // shown while the post is free
    int x = 0;               // faction soldiers' colliders inside

    void EngineOff();
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update(float dt) override;
};

}  // namespace pustosh
