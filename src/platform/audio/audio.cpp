// The SDL2_mixer device: opened only in window mode; on a machine without a sound card it logs
// one line and stays silent. The synthesised bank is loaded into mixer chunks at start.
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "platform/audio/synth.hpp"
#include "platform/reflect/type_builder.hpp"

namespace pustosh {

namespace {
// Also the size of the per-channel tables in Device, so a channel number from the mixer can index
// them once it is checked against this bound.
constexpr int kChannels = 32;

// One value shared by the whole program and writable by name without passing through
// setMasterVolume(), so readers clamp it and play() checks whether it has moved.
float gMasterVolume = 1.0f;  // "Audio.masterVolume"

PUSTOSH_REGISTER { reflect::staticField("Audio.masterVolume", &gMasterVolume); }

float clampedMaster() { return std::clamp(gMasterVolume, 0.0f, 1.0f); }

void warnUnknownClip(std::string_view clip) {
    // The transparent comparator lets a string_view be looked up without building a string on
    // every repeated miss.
    static std::set<std::string, std::less<>> told;
    if (told.find(clip) != told.end()) return;
    told.emplace(clip);
    spdlog::warn("no sound clip named '{}'", clip);
}

// Clamps the product rather than each factor, then rounds to the mixer's 0..128 scale: 0.5 at
// master 0.4 gives 25.6, stored as 26.
int mixVolume(float volume, float master) {
    return static_cast<int>(std::clamp(volume * master, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

// Per-channel state behind the voices. A serial of 0 marks a channel whose sound was stopped,
// which is why numbering starts at 1. Volumes are kept before master scaling so they can be
// rescaled later.
struct Audio::Device {
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    std::vector<std::uint32_t> serials = std::vector<std::uint32_t>(kChannels, 0);
    std::vector<float> volumes = std::vector<float>(kChannels, 1.0f);
    std::uint32_t nextSerial = 1;

    // Undoes both successful opens of the constructor, newest first: playback halts before its
    // chunks are freed, and they are freed while the mixer is still open.
    ~Device() {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

Audio::Audio(bool enabled) {
    if (!enabled) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("no sound: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(synth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        spdlog::info("no sound: {}", Mix_GetError());
        // No Device exists yet to release the subsystem, so it is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    auto dev = std::make_unique<Device>();
    Mix_AllocateChannels(kChannels);
    for (const std::string& name : synth::clipNames()) {
        std::vector<std::uint8_t> wav = synth::wavFile(synth::render(name));
        // The mixer converts the file to the device's format into a buffer of its own.
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        // A clip that fails here is merely absent from the map, and play() tries to build it again
        // when it is asked for.
        if (!c) {
            spdlog::warn("sound '{}' could not be built: {}", name, Mix_GetError());
            continue;
        }
        dev->chunks.emplace(name, c);
    }
    device_ = std::move(dev);
}

Audio::~Audio() = default;

// Squaring makes the fade steep at first: 27 units away is halfway between kNear and kFar, yet the
// gain is 0.25. Pan follows the horizontal offset alone and stops at 0.6, so the far ear keeps
// some sound; an offset of 9 gives 0.3.
Audio::Heard Audio::heard(glm::vec2 where, glm::vec2 listener) {
    const glm::vec2 d = where - listener;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const float beyond = std::clamp((distance - kNear) / (kFar - kNear), 0.0f, 1.0f);
    return {(1.0f - beyond) * (1.0f - beyond), std::clamp(d.x / (kNear * 2.0f), -1.0f, 1.0f) * 0.6f};
}

Voice Audio::play(std::string_view clip, float volume, bool loop, float pan) {
    if (!synth::hasClip(clip)) {
        warnUnknownClip(clip);
        return {};
    }
    // Counted once the clip is known but before the device is needed, so silent and dropped plays
    // count too. AudioSource::play() relies on this to recognise an unknown clip.
    ++plays_;
    if (!device_) return {};
    if (applied_ != clampedMaster()) setMasterVolume(gMasterVolume);  // the setting was written directly
    auto it = device_->chunks.find(clip);
    if (it == device_->chunks.end()) {  // an ambient loop, built the first time it plays
        std::vector<std::uint8_t> wav = synth::wavFile(synth::render(clip));
        Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!c) return {};
        it = device_->chunks.emplace(std::string(clip), c).first;
    }
    const int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= kChannels) return {};  // every channel busy: this sound is dropped
    const auto slot = static_cast<size_t>(ch);
    // A channel keeps the volume of its previous sound, so the new one is set before playback
    // starts.
    device_->volumes[slot] = volume;
    Mix_Volume(ch, mixVolume(volume, applied_));
    const float p = std::clamp(pan, -1.0f, 1.0f);  // 255 / 255 (no pan) removes the effect
    Mix_SetPanning(ch, static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - p)),
                   static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + p)));
    if (Mix_PlayChannel(ch, it->second, loop ? -1 : 0) < 0) return {};
    // Taking a new serial makes voices that held this channel earlier stale.
    device_->serials[slot] = device_->nextSerial++;
    return {ch, device_->serials[slot]};
}

void Audio::stop(const Voice& v) {
    if (!device_ || v.channel < 0 || v.channel >= kChannels) return;
    auto& serial = device_->serials[static_cast<size_t>(v.channel)];
    if (serial != v.serial) return;
    Mix_HaltChannel(v.channel);
    // Clearing the serial makes a second stop with the same voice do nothing.
    serial = 0;
}

// A sound that ends by itself leaves its serial in place, so the mixer is asked as well.
bool Audio::playing(const Voice& v) const {
    if (!device_ || v.channel < 0 || v.channel >= kChannels) return false;
    return device_->serials[static_cast<size_t>(v.channel)] == v.serial && Mix_Playing(v.channel) != 0;
}

void Audio::setVolume(const Voice& v, float volume) {
    if (!device_ || v.channel < 0 || v.channel >= kChannels) return;
    const auto slot = static_cast<size_t>(v.channel);
    if (device_->serials[slot] != v.serial) return;
    device_->volumes[slot] = volume;
    Mix_Volume(v.channel, mixVolume(volume, applied_));
}

void Audio::stopAll() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    // Voices handed out earlier no longer match their channels after this.
    std::fill(device_->serials.begin(), device_->serials.end(), 0u);
}

float Audio::masterVolume() const { return clampedMaster(); }

void Audio::setMasterVolume(float volume) {
    gMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    applied_ = gMasterVolume;
    if (!device_) return;
    // Works from the stored unscaled volumes, so repeated master changes don't accumulate error.
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, mixVolume(device_->volumes[static_cast<size_t>(ch)], applied_));
}

}  // namespace pustosh
