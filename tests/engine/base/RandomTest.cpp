/*
 * Checks the ranges of the shared random source, whose ends are both inclusive, and that a seed
 * fixes its sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Random.h"

namespace tabby {
namespace {

TEST(RandomTest, IntDrawsEveryValueOfTheInclusiveRangeAndNothingElse) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // From -10 to 9 there are 20 values, so 2000 draws miss a given one with a chance of 0.95
        // to the power 2000.
        seen.insert(Random::Int(-10, 9));
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(*seen.begin(), -10);
    EXPECT_EQ(*seen.rbegin(), 9);
    EXPECT_EQ(Random::Int(4, 4), 4);
}

TEST(RandomTest, FloatReachesBothEndsAndStaysInside) {
    // The loop stops once both exact ends were drawn. Its limit of 40 * FLOAT_STEPS leaves an end
    // unseen with a chance near e^-40.
    Random::Seed(7);
    bool low = false;
    bool high = false;
    // Each end has one chance in FLOAT_STEPS + 1 per draw.
    for (std::uint32_t i = 0; i < 40 * Random::FLOAT_STEPS && !(low && high); ++i) {
        float v = Random::Float(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        low = low || v == 0.1f;
        high = high || v == 0.3f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(RandomTest, SameSeedGivesSameDraws) {
    Random::Seed(99);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(Random::Int(0, 1000));
    }
    Random::Seed(99);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Int(0, 1000), first[static_cast<size_t>(i)]);
    }
}

}  // namespace
}  // namespace tabby
