/*
 * Ties a sound to a scene object by holding the voice of its latest play and handing it back to
 * the audio device to stop or query it. Starting a clip first cuts the previous voice, then works
 * out gain and pan from the main camera if the source is spatial. Showing and hiding the object
 * drive the same start and stop paths as scripts do through reflection. Whether it is playing
 * comes from the mixer when a device is open, otherwise from scene time.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/scene/engine.hpp"
#include "platform/audio/synth.hpp"
#include "platform/render/camera.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

AudioSource::~AudioSource() {
    // A scene being replaced tells its objects nothing: a looping sound must still stop.
    if (audio_) audio_->stop(voice_);
}

void AudioSource::play() {
    if (clip.empty()) return;
    Audio& a = engine().audio();
    if (audio_) audio_->stop(voice_);
    audio_ = &a;
    // The returned voice is also empty when there is no device or no free channel, so the play
    // count is what tells an unknown clip apart.
    const int before = a.plays();
    Audio::Heard heard;
    // Positions are read once, at the start of the sound. Without a main camera the defaults stay:
    // full gain, no pan.
    if (spatial)
        if (Camera* listener = Camera::main(scene())) {
            const glm::vec3 me = transform().position(), ear = listener->transform().position();
            heard = Audio::heard({me.x, me.y}, {ear.x, ear.y});
        }
    voice_ = a.play(clip, volume * heard.gain, loop, heard.pan);
    if (a.plays() == before) return;  // an unknown clip (already logged)
    ++plays_;
    started_ = true;
    startedAt_ = scene().time();
}

void AudioSource::stop() {
    if (audio_) audio_->stop(voice_);
    voice_ = {};
    // Needed for the silent case, where the clip's length would otherwise keep isPlaying() true.
    started_ = false;
}

bool AudioSource::isPlaying() const {
    if (!started_) return false;
    if (audio_ && audio_->enabled()) return audio_->playing(voice_);
    // A 0.4 s clip started at scene time 10.0 counts as playing until 10.4; a loop does so until
    // stopped.
    return loop || scene().time() - startedAt_ < static_cast<double>(synth::clipLength(clip));
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

PUSTOSH_REGISTER {
    using namespace reflect;
    type<AudioSource>("AudioSource", "engine")
        .property<std::string>(
            "clip", [](const AudioSource& s) { return s.clip; },
            [](AudioSource& s, const std::string& v) {
                // An empty name is accepted and makes play() do nothing. An unknown one is
                // rejected before the clip changes, with the valid names in the error.
                if (!v.empty() && !synth::hasClip(v)) {
                    std::string all;
                    for (auto& n : synth::clipNames()) all += (all.empty() ? "\"" : ", \"") + n + "\"";
                    throw DataError("no sound clip \"" + v + "\" (clips: " + all + ")");
                }
                s.clip = v;
            })
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .property<int>(
            "plays", [](const AudioSource& s) { return s.plays(); }, [](AudioSource& s, const int& n) { s.setPlays(n); })
        .property<bool>(
            "playing", [](const AudioSource& s) { return s.isPlaying(); },
            [](AudioSource& s, const bool& on) { on ? s.play() : s.stop(); })
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

}  // namespace pustosh
