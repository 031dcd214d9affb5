#pragma once
// The sound device. In window mode it opens SDL2_mixer and builds the bank of synthesised
// effects (synth.hpp) at start; when no device can be opened (no sound card) it stays silent
// after one log line. In headless mode it never touches SDL: play() only counts.
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

namespace pustosh {

// One playing sound: a mixer channel and the serial of the play that took it, so stopping an
// ended one-shot never stops whatever took its channel later.
struct Voice {
    int channel = -1;
    std::uint32_t serial = 0;
};

class Audio {
public:
    // enabled: open the device (window mode). false: silent and cost-free (headless).
    explicit Audio(bool enabled);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when sounds are heard: the device is open and the bank is built.
    bool enabled() const { return device_ != nullptr; }

    // Starts a clip of the bank anew at volume 0..1 (times the master volume), panned from -1
    // (left) to 1 (right). Unknown clips are logged once and ignored. Returns the voice
    // (channel -1 when silent).
    Voice play(std::string_view clip, float volume = 1.0f, bool loop = false, float pan = 0.0f);

    // How a sound made at `where` reaches a listener at `listener` (world units): at full
    // volume within kNear, fading to silence at kFar, panned towards its side.
    struct Heard {
        float gain = 1.0f;
        float pan = 0.0f;
    };
    static constexpr float kNear = 9.0f;
    static constexpr float kFar = 45.0f;
    static Heard heard(glm::vec2 where, glm::vec2 listener);
    void stop(const Voice& v);
    bool playing(const Voice& v) const;
    // Changes the volume 0..1 of a playing sound (fades); nothing for an ended one.
    void setVolume(const Voice& v, float volume);
    void stopAll();

    // Master volume 0..1 applied to every sound, playing ones included. It is the program-wide
    // setting "Audio.masterVolume" (scenarios and menus may set that field directly).
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Sounds started since the device was made (counted in headless mode too).
    int plays() const { return plays_; }

private:
    struct Device;
    std::unique_ptr<Device> device_;
    float applied_ = 1.0f;  // the master volume the mixer channels were last set to
    int plays_ = 0;
};

}  // namespace pustosh
