// Recipes of the synthesised effects and their renderer. A clip is a few layers summed: each
// layer is noise or a tone (with an exponential pitch sweep), shaped by a short attack and an
// exponential decay, and optionally filtered by one-pole low/high-pass filters. Noise comes from
// a generator of its own with a fixed seed per clip, never the game's generator.
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/music.hpp"
#include "platform/scene/random.hpp"

namespace pustosh::synth {

namespace {

enum class Wave { Noise, Sine, Square };

// The recipes fill this struct by position, so moving or inserting a field shifts the numbers of
// every row in the table. A tone needs f0 and f1 above zero, because the sweep divides by f0 and
// raises the ratio to a power.
struct Layer {
    Wave wave;
    float start;     // s from the clip's start
    float duration;  // s
    float f0, f1;    // tone pitch sweep, Hz (ignored for noise)
    float attack;    // s, linear rise
    float decay;     // s, time constant of the exponential fall; 0 holds the level
    float gain;
    float lowpass;   // Hz, 0 for none
    float highpass;  // Hz, 0 for none
};

// The name is both the lookup key and the source of the noise seed in render(), so renaming a
// recipe with noise layers also changes its samples. The layers of a loop have to outlast length
// plus kCrossfade: "rain" lasts 2.0 s, its buffer 2.15 s and its layers 2.2 s, so their closing
// fade falls outside the buffer.
struct Recipe {
    const char* name;
    float length;  // s
    bool loop;     // the end is cross-faded into the start so it repeats without a seam
    std::vector<Layer> layers;
};

// Built on the first call and kept for the life of the process. find() hands out pointers to its
// elements, so the table must not change after that.
const std::vector<Recipe>& recipes() {
    using W = Wave;
    static const std::vector<Recipe> table = {
        {"gunshot", 0.45f, false,
         {{W::Noise, 0.0f, 0.45f, 0, 0, 0.001f, 0.06f, 0.9f, 6000, 0},
          {W::Sine, 0.0f, 0.25f, 140, 45, 0.001f, 0.06f, 0.8f, 0, 0},
          {W::Noise, 0.0f, 0.45f, 0, 0, 0.005f, 0.15f, 0.35f, 900, 0}}},
        {"reload", 0.32f, false,
         {{W::Noise, 0.0f, 0.03f, 0, 0, 0.0005f, 0.005f, 0.8f, 0, 1500},
          {W::Square, 0.0f, 0.02f, 2200, 1800, 0.0005f, 0.004f, 0.25f, 0, 0},
          {W::Noise, 0.22f, 0.05f, 0, 0, 0.0005f, 0.008f, 0.9f, 0, 900},
          {W::Square, 0.22f, 0.03f, 1600, 1200, 0.0005f, 0.006f, 0.3f, 0, 0}}},
        {"footstep", 0.14f, false,
         {{W::Noise, 0.0f, 0.14f, 0, 0, 0.003f, 0.025f, 0.8f, 500, 0},
          {W::Sine, 0.0f, 0.1f, 95, 55, 0.002f, 0.03f, 0.4f, 0, 0}}},
        {"hit", 0.22f, false,
         {{W::Sine, 0.0f, 0.22f, 230, 70, 0.001f, 0.05f, 0.8f, 0, 0},
          {W::Noise, 0.0f, 0.12f, 0, 0, 0.001f, 0.03f, 0.5f, 2200, 0}}},
        // A round striking a body, a body falling, a spent case ringing on the ground.
        {"impact", 0.2f, false,
         {{W::Noise, 0.0f, 0.08f, 0, 0, 0.0005f, 0.015f, 0.9f, 3200, 300},
          {W::Sine, 0.0f, 0.18f, 170, 60, 0.001f, 0.04f, 0.7f, 0, 0}}},
        {"death", 0.75f, false,
         {{W::Sine, 0.0f, 0.45f, 210, 90, 0.02f, 0.18f, 0.45f, 0, 0},
          {W::Noise, 0.0f, 0.4f, 0, 0, 0.02f, 0.15f, 0.2f, 700, 0},
          {W::Noise, 0.42f, 0.3f, 0, 0, 0.002f, 0.06f, 0.8f, 400, 0},
          {W::Sine, 0.42f, 0.25f, 80, 40, 0.002f, 0.07f, 0.6f, 0, 0}}},
        {"casing", 0.62f, false,  // silent while the case is in the air
         {{W::Sine, 0.32f, 0.12f, 4200, 4100, 0.0005f, 0.03f, 0.16f, 0, 0},
          {W::Sine, 0.43f, 0.1f, 3900, 3800, 0.0005f, 0.025f, 0.1f, 0, 0},
          {W::Sine, 0.52f, 0.08f, 4000, 3900, 0.0005f, 0.02f, 0.06f, 0, 0}}},
        {"pickup", 0.26f, false,
         {{W::Sine, 0.0f, 0.1f, 880, 880, 0.003f, 0.08f, 0.45f, 0, 0},
          {W::Sine, 0.08f, 0.18f, 1320, 1320, 0.003f, 0.09f, 0.45f, 0, 0}}},
        {"ui_click", 0.05f, false,
         {{W::Sine, 0.0f, 0.05f, 1600, 1200, 0.0005f, 0.01f, 0.5f, 0, 0},
          {W::Noise, 0.0f, 0.01f, 0, 0, 0.0002f, 0.002f, 0.2f, 0, 3000}}},
        // Backpack and item sounds.
        {"bag_open", 0.4f, false,
         {{W::Noise, 0.0f, 0.32f, 0, 0, 0.02f, 0.12f, 0.5f, 5200, 1400},
          {W::Sine, 0.0f, 0.3f, 300, 520, 0.02f, 0.1f, 0.12f, 0, 0},
          {W::Noise, 0.3f, 0.08f, 0, 0, 0.001f, 0.02f, 0.4f, 1800, 0}}},
        {"bag_close", 0.35f, false,
         {{W::Noise, 0.0f, 0.25f, 0, 0, 0.01f, 0.08f, 0.45f, 4200, 1200},
          {W::Sine, 0.0f, 0.25f, 520, 260, 0.01f, 0.08f, 0.12f, 0, 0},
          {W::Noise, 0.24f, 0.1f, 0, 0, 0.001f, 0.025f, 0.55f, 900, 0}}},
        {"eat", 0.6f, false,
         {{W::Noise, 0.0f, 0.08f, 0, 0, 0.002f, 0.02f, 0.7f, 3000, 600},
          {W::Noise, 0.18f, 0.08f, 0, 0, 0.002f, 0.02f, 0.6f, 2600, 600},
          {W::Noise, 0.38f, 0.08f, 0, 0, 0.002f, 0.02f, 0.55f, 2800, 600},
          {W::Sine, 0.0f, 0.5f, 120, 100, 0.01f, 0.2f, 0.15f, 0, 0}}},
        {"drink", 0.75f, false,
         {{W::Sine, 0.0f, 0.16f, 420, 180, 0.01f, 0.06f, 0.5f, 0, 0},
          {W::Sine, 0.25f, 0.16f, 440, 190, 0.01f, 0.06f, 0.5f, 0, 0},
          {W::Sine, 0.5f, 0.16f, 400, 170, 0.01f, 0.06f, 0.45f, 0, 0},
          {W::Noise, 0.0f, 0.7f, 0, 0, 0.02f, 0.3f, 0.08f, 900, 0}}},
        {"pills", 0.4f, false,
         {{W::Square, 0.0f, 0.02f, 3400, 3000, 0.0005f, 0.005f, 0.2f, 0, 0},
          {W::Square, 0.07f, 0.02f, 3000, 2700, 0.0005f, 0.005f, 0.2f, 0, 0},
          {W::Square, 0.12f, 0.02f, 3600, 3200, 0.0005f, 0.005f, 0.18f, 0, 0},
          {W::Noise, 0.2f, 0.18f, 0, 0, 0.005f, 0.05f, 0.25f, 1200, 0}}},
        {"medkit", 0.5f, false,
         {{W::Noise, 0.0f, 0.3f, 0, 0, 0.005f, 0.12f, 0.55f, 7000, 2500},
          {W::Square, 0.32f, 0.03f, 1500, 1300, 0.0005f, 0.008f, 0.25f, 0, 0},
          {W::Noise, 0.32f, 0.1f, 0, 0, 0.001f, 0.03f, 0.3f, 1500, 0}}},
        {"ammo", 0.35f, false,
         {{W::Square, 0.0f, 0.03f, 2600, 2400, 0.0005f, 0.008f, 0.25f, 0, 0},
          {W::Square, 0.09f, 0.03f, 2900, 2600, 0.0005f, 0.008f, 0.22f, 0, 0},
          {W::Square, 0.17f, 0.03f, 2500, 2300, 0.0005f, 0.008f, 0.2f, 0, 0},
          {W::Noise, 0.22f, 0.12f, 0, 0, 0.001f, 0.03f, 0.45f, 1200, 0}}},
        {"can", 0.55f, false,
         {{W::Square, 0.0f, 0.03f, 1800, 1700, 0.0005f, 0.01f, 0.25f, 0, 0},
          {W::Noise, 0.03f, 0.35f, 0, 0, 0.002f, 0.12f, 0.35f, 0, 3500},
          {W::Sine, 0.35f, 0.15f, 900, 700, 0.002f, 0.05f, 0.2f, 0, 0}}},
        {"lighter", 0.8f, false,
         {{W::Square, 0.0f, 0.02f, 2000, 1800, 0.0005f, 0.005f, 0.3f, 0, 0},
          {W::Noise, 0.02f, 0.08f, 0, 0, 0.001f, 0.02f, 0.4f, 0, 4000},
          {W::Noise, 0.2f, 0.6f, 0, 0, 0.05f, 0.3f, 0.2f, 1500, 300}}},
        {"bottle", 0.8f, false,
         {{W::Sine, 0.0f, 0.15f, 2400, 2300, 0.0005f, 0.05f, 0.3f, 0, 0},
          {W::Sine, 0.25f, 0.18f, 320, 150, 0.01f, 0.07f, 0.5f, 0, 0},
          {W::Sine, 0.5f, 0.18f, 300, 140, 0.01f, 0.07f, 0.45f, 0, 0}}},
        {"ration", 0.7f, false,
         {{W::Noise, 0.0f, 0.35f, 0, 0, 0.01f, 0.15f, 0.5f, 6000, 1800},
          {W::Noise, 0.4f, 0.08f, 0, 0, 0.002f, 0.02f, 0.55f, 2800, 600},
          {W::Noise, 0.58f, 0.08f, 0, 0, 0.002f, 0.02f, 0.5f, 2800, 600}}},
        {"rain", 2.0f, true,
         {{W::Noise, 0.0f, 2.2f, 0, 0, 0.0f, 0.0f, 0.3f, 3500, 200},
          {W::Noise, 0.0f, 2.2f, 0, 0, 0.0f, 0.0f, 0.15f, 600, 0}}},
    };
    return table;
}

// Exact, case-sensitive match in table order, so the first of two equal names would win. A null
// result tells the public functions to ask the music loops instead.
const Recipe* find(std::string_view name) {
    for (auto& r : recipes())
        if (name == r.name) return &r;
    return nullptr;
}

constexpr float kPi = 3.14159265358979f;
constexpr float kCrossfade = 0.15f;  // s, for loops
constexpr float kFadeOut = 0.004f;   // s, at the end of every layer, so nothing clicks

// Step of a one-pole filter: the share of the gap to the input that the filter state closes on
// each sample. At 44100 Hz a 900 Hz cutoff gives 1 - exp(-0.128), about 0.12; higher cutoffs come
// closer to 1 and follow the input faster.
float onePole(float cutoff, int rate) { return 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(rate)); }

// Adds one layer to what is already in out, so the layers of a clip can overlap. The generator is
// local and seeded by the caller, which makes the noise of a layer independent of the other
// layers.
void renderLayer(const Layer& l, int rate, std::uint64_t seed, std::vector<float>& out) {
    Random noise(seed);
    const size_t first = static_cast<size_t>(l.start * static_cast<float>(rate));
    const size_t count = static_cast<size_t>(l.duration * static_cast<float>(rate));
    // With no low-pass the step is 1, so the filter state equals the input and the sound passes
    // unchanged. With no high-pass the step is 0 and that stage is skipped.
    const float lp = l.lowpass > 0 ? onePole(l.lowpass, rate) : 1.0f;
    const float hp = l.highpass > 0 ? onePole(l.highpass, rate) : 0.0f;
    float lowState = 0, highState = 0, phase = 0;
    const float dtS = 1.0f / static_cast<float>(rate);
    // The second condition cuts off a layer that runs past the buffer, as the 2.2 s layers of
    // "rain" do.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dtS;
        float x;
        if (l.wave == Wave::Noise) {
            x = noise.value() * 2.0f - 1.0f;
        } else {
            // The sweep is geometric, so equal times cover equal musical intervals. For the 140 to
            // 45 Hz tone of "gunshot" the halfway pitch is sqrt(140 * 45), about 79 Hz, not the
            // arithmetic mean of 92.5.
            const float f = l.f0 * std::pow(l.f1 / l.f0, std::min(1.0f, t / l.duration));
            // The phase is accumulated from the current pitch. Computing it as f * t would give
            // wrong pitches while f changes. Keeping it within 0..1 preserves float precision and
            // lets the square wave test it against 0.5.
            phase += f * dtS;
            phase -= std::floor(phase);
            x = l.wave == Wave::Sine ? std::sin(2.0f * kPi * phase) : (phase < 0.5f ? 1.0f : -1.0f);
        }
        lowState += lp * (x - lowState);
        x = lowState;
        // The high-pass is the signal minus its own slow-moving average. It runs after the
        // low-pass, so a layer with both cutoffs keeps the band between them.
        if (hp > 0) {
            highState += hp * (x - highState);
            x -= highState;
        }
        // The fall is timed from the end of the attack, so the level is continuous at 1 where the
        // two meet. With an attack of 0.005 s and a decay of 0.15 s, the level at 0.155 s is 1/e,
        // about 0.37.
        float env = l.attack > 0 && t < l.attack ? t / l.attack : 1.0f;
        if (l.decay > 0 && t >= l.attack) env *= std::exp(-(t - l.attack) / l.decay);
        // A decaying exponential never reaches zero, so the last 4 ms are also scaled linearly
        // towards it. Halfway through them, with 2 ms left, the factor is 0.5.
        const float left = l.duration - t;
        if (left < kFadeOut) env *= std::max(0.0f, left / kFadeOut);
        out[first + i] += x * env * l.gain;
    }
}

}  // namespace

// Lists only the recipes of this table. The music loops are left out, although hasClip() accepts
// them, so walking this list does not render the long loops.
const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& r : recipes()) v.emplace_back(r.name);
        return v;
    }();
    return names;
}

bool hasClip(std::string_view name) { return find(name) != nullptr || music::hasLoop(name); }

// For a loop this is the length of one pass, without the extra crossfade tail that render() makes
// and discards.
float clipLength(std::string_view name) {
    const Recipe* r = find(name);
    return r ? r->length : music::loopLength(name);
}

// A name missing from the table goes to the music renderer before the rate is checked, so the rate
// check below covers the recipes only.
std::vector<std::int16_t> render(std::string_view name, int rate) {
    const Recipe* r = find(name);
    if (!r) return music::render(name, rate);
    if (rate <= 0) return {};
    const size_t n = static_cast<size_t>(r->length * static_cast<float>(rate));
    // A loop is rendered longer than it plays. At 44100 Hz "rain" has 88200 samples to keep and
    // 6615 more to blend into its start.
    const size_t fade = r->loop ? static_cast<size_t>(kCrossfade * static_cast<float>(rate)) : 0;
    std::vector<float> mix(n + fade, 0.0f);
    std::uint64_t seed = 0x9e3779b97f4a7c15ull;
    // The seed depends on the name, not on the position in the table, so reordering recipes leaves
    // their samples alone. The cast to unsigned char keeps the result the same where plain char is
    // signed.
    for (char c : std::string_view(r->name)) seed = seed * 131 + static_cast<unsigned char>(c);
    // Each layer gets its own seed, so two noise layers of a clip do not repeat the same sequence.
    // Inserting a layer shifts the seeds of those after it.
    for (size_t i = 0; i < r->layers.size(); ++i) renderLayer(r->layers[i], rate, seed + i, mix);
    // A loop: the sound past the end fades into the start, so the wrap point is continuous.
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0 and the sample is mix[n], the natural successor of the last
        // kept sample mix[n - 1]. The weight then climbs towards 1, where the start's own sound
        // takes over.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        mix[i] = mix[i] * w + mix[n + i] * (1.0f - w);
    }
    // Only the first n samples are kept. Summed layers can exceed full scale (the gains of
    // "gunshot" add up to 2.05), so they are clamped before the conversion, which would otherwise
    // overflow 16 bits.
    std::vector<std::int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

// Writes the 44-byte header and then the samples. Bytes are pushed one at a time, low byte first,
// so the little-endian layout does not depend on the machine.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& pcm, int rate) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + pcm.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 1000
    // samples the data is 2000 bytes, this field is 2036 and the whole file is 2044.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample. They follow from 16-bit
    // mono and have to change together if the format does.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace pustosh::synth
