#pragma once
// The music of a place. `Ambience` (one per scene) plays the calm loop of the zone the player
// stands in and switches to the zone's combat loop while a fight is near: a mutant or a hostile
// soldier within `radius`, or a bullet flying within it (shots fired near the player, his own
// included). Combat lasts `hold` seconds past the last sign of it; changes cross-fade over
// `fadeTime`. Zones are the child objects carrying `AmbientZone`. Volumes follow the master
// volume of the options. It only listens: nothing in the game reads it.
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

// Calm or combat with a hold time: combat begins the moment a threat is seen and ends once
// none has been seen for `hold` seconds.
struct CombatSense {
    float hold = 8.0f;
    bool combat = false;
    float quiet = 0.0f;  // seconds since the last threat
    // Advances by dt with what was seen now; returns whether it is combat.
    bool update(float dt, bool threat);
};

// A stretch of the world [from, to] in x with its own loops (empty: the Ambience's own).
class AmbientZone : public Component {
  public:
    float from = 0.0f, to = 0.0f;
    std::string calm, combat;
};

class Ambience : public Component {
  public:
    std::string calm;      // loop outside every zone (the menu's only loop)
    std::string combat;    // combat loop outside every zone ("" : stay calm)
    float volume = 0.45f;  // of the loops, times the master volume
    float fadeTime = 2.5f;
    float radius = 20.0f;
    float hold = 8.0f;
    Ref<GameObject> player;  // unset: the object tagged "Player"

    // What plays now (the loop fading in), and whether the fight music is on.
    const std::string& playing() const { return current_.clip; }
    bool inCombat() const { return sense_.combat; }
    // The loop for a player at x: its zone's (or the defaults) calm or combat one.
    const std::string& loopFor(float x, bool combat) const;
    // Whether a threat is within `radius` of the player now.
    bool threatNear() const;

    ~Ambience() override;
    void start() override;
    void update(float dt) override;
    void onDisable() override;

  private:
    struct Track {
        std::string clip;
        Voice voice;
        float level = 0.0f;  // 0..1 of `volume`
    };
    Audio* audio_ = nullptr;  // kept: a scene being replaced tells its objects nothing
    Track current_, leaving_;
    CombatSense sense_;
    float sinceLook_ = 1e9f;
    void switchTo(const std::string& clip);
};

}  // namespace pustosh
