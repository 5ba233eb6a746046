/*
 * All draws advance one generator, seeded from the system's random device on first use, so after
 * Seed the same calls in the same order repeat.
 */
#include "engine/base/Random.h"

#include <algorithm>

namespace tabby {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(std::random_device{}());
    return generator;
}

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

float Random::Float(float a, float b) {
    std::uniform_int_distribution<std::uint32_t> step(0, FLOAT_STEPS);
    std::uint32_t k = step(Generator());
    if (k == FLOAT_STEPS) {
        return b;  // exact, whatever the rounding of a + (b - a)
    }
    // With a = 0, b = 10 and k = 32768 this gives 10 * 0.5 = 5.
    float value = a + (b - a) * (static_cast<float>(k) / static_cast<float>(FLOAT_STEPS));
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

int Random::Int(int lo, int hi) {
    // An empty or one-value range takes nothing from the generator.
    if (hi <= lo) {
        return lo;
    }
    std::uniform_int_distribution<int> draw(lo, hi);
    return draw(Generator());
}

}  // namespace tabby
