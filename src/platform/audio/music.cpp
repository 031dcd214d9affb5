// The ambient and combat loops, each a row of kMoods: a key, a progression of four chords, and
// how much of each voice it has. Voices are sums of table sines and one-pole filtered noise;
// events (bells, frogs, birds, drips, creaks) fall at times drawn from a generator seeded by the
// loop's name, never the game's generator.
#include "platform/audio/music.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/random.hpp"

namespace pustosh::music {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTail = 1.5f;  // s rendered past the end and cross-faded into the start

struct Mood {
    const char* name;
    float length;               // s; four chords share it
    float root;                 // Hz of the key
    std::array<int, 4> chords;  // chord roots, semitones above the key
    bool minor;
    float pad, wind, windCut;           // gains, wind low-pass Hz
    float bells;                        // notes per second of the sparse melody
    float bpm, kick, bass, hats;        // combat pulse (bpm 0: none)
    float hum, humHz;                   // mains hum underground and in workshops
    float frogs, birds, creaks, drips;  // events per second
};

// clang-format off
constexpr Mood kMoods[] = {
    // name           len   root    chords          minor pad   wind  cut   bells bpm  kick bass hats hum   humHz frogs birds creaks drips
    {"amb_menu",      16.f, 110.0f, {0, 8, 3, 10},  true, 0.22f, 0.10f, 500, 0.45f, 0,  0,   0,   0,   0,    0,    0,    0,    0,    0},
    {"amb_bolota",    16.f, 98.0f,  {0, 5, 3, 7},   true, 0.16f, 0.18f, 380, 0.20f, 0,  0,   0,   0,   0,    0,    0.9f, 0,    0,    0},
    {"amb_kordon",    16.f, 130.8f, {0, 7, 5, 3},   false,0.14f, 0.20f, 650, 0.25f, 0,  0,   0,   0,   0,    0,    0,    0.8f, 0,    0},
    {"amb_svalka",    16.f, 92.5f,  {0, 1, 5, 3},   true, 0.13f, 0.24f, 520, 0.12f, 0,  0,   0,   0,   0.03f,60,    0,    0,    0.35f,0},
    {"amb_dolina",    16.f, 82.4f,  {0, 3, 8, 7},   true, 0.18f, 0.22f, 300, 0.15f, 0,  0,   0,   0,   0,    0,    0,    0,    0.1f, 0},
    {"amb_agroprom",  16.f, 103.8f, {0, 5, 1, 3},   true, 0.13f, 0.14f, 700, 0.12f, 0,  0,   0,   0,   0.06f,50,    0,    0,    0.2f, 0},
    {"amb_labs",      16.f, 73.4f,  {0, 1, 0, 6},   true, 0.12f, 0.05f, 250, 0.08f, 0,  0,   0,   0,   0.10f,50,    0,    0,    0.05f,0.9f},
    {"combat",        16.f, 82.4f,  {0, 0, 3, 1},   true, 0.10f, 0.05f, 400, 0,     120,0.5f,0.22f,0.08f,0,  0,    0,    0,    0,    0},
    {"combat_labs",   16.f, 73.4f,  {0, 1, 0, 6},   true, 0.10f, 0.02f, 300, 0,     132,0.5f,0.22f,0.10f,0.06f,50,  0,    0,    0,    0.3f},
};
// clang-format on

const Mood* find(std::string_view name) {
    for (const Mood& m : kMoods)
        if (name == m.name) return &m;
    return nullptr;
}

// A sine by table: cheap enough for many voices over a long loop.
struct SineTable {
    static constexpr int kSize = 4096;
    std::array<float, kSize> v{};
    SineTable() {
        for (int i = 0; i < kSize; ++i)
            v[static_cast<size_t>(i)] = std::sin(2.0f * kPi * static_cast<float>(i) / kSize);
    }
    float at(double phase) const {  // phase in cycles
        const double f = phase - std::floor(phase);
        return v[static_cast<size_t>(f * kSize) & (kSize - 1)];
    }
};
const SineTable& sine() {
    static const SineTable t;
    return t;
}

float semis(float hz, float s) {
    return hz * std::pow(2.0f, s / 12.0f);
}

// An event voice: a tone or noise burst added to the mix from `at` for `dur` seconds.
void addTone(std::vector<float>& mix, int rate, float at, float dur, float f0, float f1, float decay,
             float gain, float partial2 = 0.0f) {
    const auto first = static_cast<size_t>(at * static_cast<float>(rate));
    const auto count = static_cast<size_t>(dur * static_cast<float>(rate));
    double phase = 0.0, phase2 = 0.0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float f = f0 * std::pow(f1 / f0, t / dur);
        phase += f / rate;
        phase2 += f * 2.76 / rate;
        const float env =
            std::min(1.0f, t / 0.004f) * std::exp(-t / decay) * std::min(1.0f, (dur - t) / 0.01f);
        mix[first + i] +=
            (sine().at(phase) + partial2 * sine().at(phase2) * std::exp(-t / (decay * 0.4f))) * env * gain;
    }
}

void addNoiseBurst(std::vector<float>& mix, int rate, Random& rnd, float at, float dur, float decay,
                   float gain, float highpass) {
    const auto first = static_cast<size_t>(at * static_cast<float>(rate));
    const auto count = static_cast<size_t>(dur * static_cast<float>(rate));
    const float hp = 1.0f - std::exp(-2.0f * kPi * highpass / static_cast<float>(rate));
    float low = 0.0f;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float x = rnd.value() * 2.0f - 1.0f;
        low += hp * (x - low);
        x -= low;
        mix[first + i] += x * std::exp(-t / decay) * gain;
    }
}

void pad(const Mood& m, int rate, std::vector<float>& mix) {
    const float seg = m.length / 4.0f;
    const int third = m.minor ? 3 : 4;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float sum = 0.0f;
        // Each chord sounds over its quarter with a second of overlap each side, raised-cosine.
        for (int c = 0; c < 5; ++c) {
            const float start = static_cast<float>(c) * seg - 1.0f,
                        end = static_cast<float>(c + 1) * seg + 1.0f;
            if (t < start || t > end) continue;
            const float u = std::min(1.0f, std::min(t - start, end - t) / 2.0f);
            const float env = 0.5f - 0.5f * std::cos(u * kPi);
            const float root = semis(m.root, static_cast<float>(m.chords[static_cast<size_t>(c % 4)]));
            const float notes[4] = {root, semis(root, static_cast<float>(third)), semis(root, 7.0f),
                                    root * 0.5f};
            for (float f : notes) {
                sum += env *
                       (sine().at(t * f * 0.997) + sine().at(t * f * 1.003) + 0.3f * sine().at(t * f * 2.0));
            }
        }
        const float breath = 0.8f + 0.2f * sine().at(t * 4.0 / m.length);  // swells four times a pass
        mix[i] += sum * breath * m.pad * 0.18f;
    }
}

void wind(const Mood& m, int rate, Random& rnd, std::vector<float>& mix) {
    float low = 0.0f, low2 = 0.0f;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float gust =
            0.55f + 0.45f * sine().at(t * 2.0 / m.length + 0.25) * sine().at(t * 3.0 / m.length);
        const float cut = m.windCut * (0.6f + 0.6f * gust);
        const float a = 1.0f - std::exp(-2.0f * kPi * cut / static_cast<float>(rate));
        low += a * ((rnd.value() * 2.0f - 1.0f) - low);
        low2 += a * (low - low2);
        mix[i] += low2 * gust * m.wind * 3.0f;
    }
}

void hum(const Mood& m, int rate, std::vector<float>& mix) {
    for (size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        mix[i] += (sine().at(t * m.humHz) + 0.6f * sine().at(t * m.humHz * 2.0) +
                   0.2f * sine().at(t * m.humHz * 3.01)) *
                  m.hum;
    }
}

void pulse(const Mood& m, int rate, Random& rnd, std::vector<float>& mix) {
    const float beat = 60.0f / m.bpm;
    const float bassHz = m.root * 0.5f;
    const float seg = m.length / 4.0f;
    const float end = m.length + kTail;
    for (int k = 0; static_cast<float>(k) * beat * 0.5f < end; ++k) {
        const float at = static_cast<float>(k) * beat * 0.5f;
        const float loopAt = std::fmod(at, m.length);
        const auto chord = static_cast<size_t>(std::min(3.0f, loopAt / seg));
        if (k % 2 == 0) addTone(mix, rate, at, 0.25f, 130.0f, 42.0f, 0.09f, m.kick);  // kick on the beat
        if (k % 2 == 1) addNoiseBurst(mix, rate, rnd, at, 0.06f, 0.015f, m.hats, 5000.0f);
        if (k % 8 == 4) addNoiseBurst(mix, rate, rnd, at, 0.18f, 0.05f, m.hats * 2.5f, 1200.0f);  // snare
        const float f = semis(bassHz, static_cast<float>(m.chords[chord]) + ((k % 4 == 3) ? 7.0f : 0.0f));
        addTone(mix, rate, at, beat * 0.45f, f, f, 0.12f, m.bass, 0.5f);
    }
}

void events(const Mood& m, int rate, Random& rnd, std::vector<float>& mix) {
    const float playable = m.length - 2.0f;  // nothing starts too near the wrap
    const int scale[] = {0, 3, 5, 7, 10, 12, 15};
    auto count = [&](float perSecond) { return static_cast<int>(perSecond * m.length + 0.5f); };
    for (int i = 0; i < count(m.bells); ++i) {
        const float at = rnd.value() * playable;
        const float f = semis(m.root * 4.0f, static_cast<float>(scale[rnd.range(0, 6)]));
        addTone(mix, rate, at, 2.0f, f, f, 0.7f, 0.06f, 0.3f);
    }
    for (int i = 0; i < count(m.frogs); ++i) {  // a croak: a few quick low pulses
        const float at = rnd.value() * playable, f = 160.0f + rnd.value() * 90.0f;
        for (int p = 0; p < 4; ++p)
            addTone(mix, rate, at + static_cast<float>(p) * 0.045f, 0.04f, f, f * 0.9f, 0.02f, 0.05f, 0.8f);
    }
    for (int i = 0; i < count(m.birds); ++i) {  // a chirp or two
        const float at = rnd.value() * playable, f = 2600.0f + rnd.value() * 1400.0f;
        addTone(mix, rate, at, 0.09f, f, f * 1.3f, 0.04f, 0.03f);
        if (rnd.value() < 0.6f) addTone(mix, rate, at + 0.13f, 0.08f, f * 1.1f, f * 1.4f, 0.03f, 0.025f);
    }
    for (int i = 0; i < count(m.creaks); ++i) {  // metal groaning in the wind
        const float at = rnd.value() * playable, f = 180.0f + rnd.value() * 200.0f;
        addTone(mix, rate, at, 1.2f, f, f * (0.7f + rnd.value() * 0.6f), 0.5f, 0.035f, 1.2f);
    }
    for (int i = 0; i < count(m.drips); ++i) {
        const float at = rnd.value() * playable, f = 1100.0f + rnd.value() * 900.0f;
        addTone(mix, rate, at, 0.12f, f, f * 1.6f, 0.03f, 0.05f);
    }
}

}  // namespace

const std::vector<std::string>& loopNames() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const Mood& m : kMoods) out.emplace_back(m.name);
        return out;
    }();
    return v;
}

bool hasLoop(std::string_view name) {
    return find(name) != nullptr;
}

float loopLength(std::string_view name) {
    const Mood* m = find(name);
    return m ? m->length : 0.0f;
}

std::vector<std::int16_t> render(std::string_view name, int rate) {
    const Mood* m = find(name);
    if (!m || rate <= 0) return {};
    const auto n = static_cast<size_t>(m->length * static_cast<float>(rate));
    const auto tail = static_cast<size_t>(kTail * static_cast<float>(rate));
    std::vector<float> mix(n + tail, 0.0f);
    std::uint64_t seed = 0x51ed270b27a1f5c3ull;
    for (char c : name) seed = seed * 131 + static_cast<unsigned char>(c);
    Random rnd(seed);
    pad(*m, rate, mix);
    wind(*m, rate, rnd, mix);
    if (m->hum > 0) hum(*m, rate, mix);
    if (m->bpm > 0) pulse(*m, rate, rnd, mix);
    events(*m, rate, rnd, mix);
    for (size_t i = 0; i < tail; ++i) {  // the tail fades into the start: no seam at the wrap
        const float w = static_cast<float>(i) / static_cast<float>(tail);
        mix[i] = mix[i] * w + mix[n + i] * (1.0f - w);
    }
    std::vector<std::int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i) {
        const float soft = std::tanh(mix[i] * 1.2f);  // gentle limiting rather than clipping
        pcm[i] = static_cast<std::int16_t>(std::lround(soft * 30000.0f));
    }
    return pcm;
}

}  // namespace pustosh::music
