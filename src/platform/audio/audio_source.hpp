#pragma once
// A sound source on a scene object: a clip of the synthesised bank with a volume, looping or
// not. play() starts the sound anew (a playing one is cut). Hiding or removing the object stops
// it. Headless nothing is heard; `plays` still counts, and isPlaying() follows the clip's length
// in game time, so game logic behaves the same with and without a sound card.
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"

namespace pustosh {

class AudioSource : public Component {
public:
    std::string clip;  // "gunshot", "reload", "footstep", "hit", "pickup", "ui_click", "rain" or empty
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // start each time the object is shown
    // Heard from the object's place: quieter with the distance from the listener (the main
    // camera) and panned to its side (Audio::heard). Off for the interface's sounds.
    bool spatial = false;

    ~AudioSource() override;

    void play();
    void stop();
    bool isPlaying() const;
    int plays() const { return plays_; }
    void setPlays(int n) { plays_ = n; }

    // Starts the clip when playOnAwake is set.
    void onEnable() override;
    // Stops the sound.
    void onDisable() override;

private:
    Audio* audio_ = nullptr;
    Voice voice_;
    int plays_ = 0;
    double startedAt_ = 0.0;
    bool started_ = false;
};

}  // namespace pustosh
