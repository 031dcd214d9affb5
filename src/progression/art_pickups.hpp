#pragma once
// Picking artifacts up: the trigger of each artifact kind shows that kind's take control while the
// player stands in it; the control adds to the kind's count (`ArtControl`) and removes the
// artifact with a notice (`ArtQuest`). Artifacts left lying vanish after nine minutes
// (`ArtDelete`); `ArtSpawner` makes new ones on a timer; `ArtOpen` shows a control while the
// player is in its area.
#include <string_view>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class AudioSource;
class Collider;
class GameObject;

class ArtControl : public Component {
  public:
    // Adds one to the count of kind k (ArtO is kind 1 ... ArtN kind 9).
    void Add(int k);
    void Merc();
};

class ArtDelete : public Component {
  public:
    void DeleteArt();
    // Creation: DeleteArt after 540 s.
    void start() override;
};

// The pickup trigger of one artifact kind (arto, artt ... arte).
class ArtPickup : public Component {
  public:
    explicit ArtPickup(const char* controlTag = "art") : controlTag_(controlTag) {}
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDestroy() override;

    // The artifact the player stands at (the last one entered and not yet left), or null.
    static GameObject* current();

  private:
    const char* controlTag_;
    bool playerInside_ = false;
    void show(bool on);
};

class ArtQuest : public Component {
  public:
    Ref<GameObject> quest;  // the notice
    Ref<AudioSource> sound;

    // Notice, sound, TakenOff after 3 s, and the artifact taken is removed.
    void Taken();
    void TakenOff();
};

class ArtOpen : public Component {
  public:
    Ref<GameObject> button;
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class ArtSpawner : public Component {
  public:
    TemplateRef art1;
    int spawnint = 0;  // not used
    float timeBtwspawn = 0.0f;
    float starttimebtwspawn = 0.0f;
    Ref<GameObject> spawnpoint;
    bool isplayernear = false;

    // Each frame: counts down and, when due and the player is not near, makes an artifact.
    void update(float dt) override;
};

}  // namespace pustosh
