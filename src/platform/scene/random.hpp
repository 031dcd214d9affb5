#pragma once
// The one seeded random generator of a run. Integer ranges include both ends.
#include <cstdint>

namespace pustosh {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform integer in [min, max], both ends included; returns min when max < min.
    int range(int min, int max);
    // Uniform float in [min, max].
    float range(float min, float max);
    // Uniform float in [0, 1).
    float value();
    std::uint64_t next();

private:
    std::uint64_t seed_ = 1;
    std::uint64_t s_[4]{};
};

}  // namespace pustosh
