#pragma once

#include <cstdint>
#include <random>

namespace tabby {

// The one shared random generator. Seeding it makes a whole run repeatable.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [a, b]: both ends can be drawn.
    static float Float(float a, float b);
    // Uniform over lo..hi, both included; lo when hi < lo.
    static int Int(int lo, int hi);
    static std::mt19937_64& Generator();

    // Float draws take one of this many + 1 evenly spaced values.
    static constexpr std::uint32_t FLOAT_STEPS = 1u << 16;
};

}  // namespace tabby
