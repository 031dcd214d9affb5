/*
 * Expands one seed into four state words and draws integers and floats from them; each draw
 * advances the state, so the order of calls decides the results.
 */
#include "platform/scene/random.hpp"

namespace pustosh {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    // Each call advances x, so the four words differ even for seed 0; an all-zero state would
    // yield zeros forever.
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**: fast, well distributed and identical on every platform.
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: the full int range gives 2^32, which overflows int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

// The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, just below 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }

float Random::range(float min, float max) {
    const float u = static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1);  // [0, 1]
    return min + (max - min) * u;
}

}  // namespace pustosh
