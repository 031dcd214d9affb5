#pragma once
// The bank of synthesised effects, so the game has sound without recorded assets. Each clip is
// a short recipe of layers (noise or tone, pitch sweep, envelope, filter) rendered to 16-bit
// mono PCM with a fixed seed: the same bytes on every run and machine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pustosh::synth {

constexpr int kSampleRate = 44100;

// Names of the clips in the bank: "gunshot", "reload", "footstep", "hit", "pickup",
// "ui_click", "rain" (a seamless loop). The ambient loops of music.hpp are clips too (hasClip,
// clipLength and render know them) but are made only when first played.
const std::vector<std::string>& clipNames();
bool hasClip(std::string_view name);
// Length of a clip in seconds (0 for an unknown name).
float clipLength(std::string_view name);
// Renders a clip; empty for an unknown name.
std::vector<std::int16_t> render(std::string_view name, int sampleRate = kSampleRate);
// A 16-bit mono WAV file image of PCM samples (what the mixer loads).
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& pcm, int sampleRate = kSampleRate);

}  // namespace pustosh::synth
