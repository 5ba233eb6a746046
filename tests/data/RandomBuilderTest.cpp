/*
 * Draws from RandomBuilder objects made of value and weight pairs and compares how often each
 * value turns up with its weight divided by the sum of weights. No seed is set here, so the share
 * checks rely on many draws and a tolerance of several standard deviations.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/RandomBuilder.h"
#include "engine/base/Random.h"

namespace tabby {
namespace {

enum class Kind { A, B, C };

TEST(RandomBuilderTest, SingleWeightedCandidateIsAlwaysReturned) {
    RandomBuilder<Kind> builder({{Kind::A, 0}, {Kind::B, 5}, {Kind::C, 0}});
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(builder.GetNext(), Kind::B);
    }
}

TEST(RandomBuilderTest, ZeroWeightBetweenTwoOthersIsNeverDrawnAndTheNeighboursTouch) {
    RandomBuilder<Kind> builder({{Kind::A, 3}, {Kind::B, 0}, {Kind::C, 1}});
    EXPECT_EQ(builder.MaxPoint(), 4);
    std::map<Kind, int> counts;
    for (int i = 0; i < 40000; ++i) {
        ++counts[builder.GetNext()];
    }
    // count() looks without inserting, whereas counts[Kind::B] would add the key.
    EXPECT_EQ(counts.count(Kind::B), 0u);
    EXPECT_NEAR(counts[Kind::A] / 40000.0, 0.75, 0.01);
    EXPECT_NEAR(counts[Kind::C] / 40000.0, 0.25, 0.01);
}

TEST(RandomBuilderTest, WeightsOneToEightGiveLengthKWithChanceKOver36) {
    std::vector<std::pair<int, int>> weights;
    for (int k = 1; k <= 8; ++k) {
        weights.emplace_back(k, k);
    }
    RandomBuilder<int> builder(weights);
    std::map<int, int> counts;
    const int draws = 180000;
    for (int i = 0; i < draws; ++i) {
        ++counts[builder.GetNext()];
    }
    for (int k = 1; k <= 8; ++k) {
        // The weights add up to 1 + 2 + ... + 8 = 36, so 8 is expected in 8/36, about 0.222, of
        // the draws.
        EXPECT_NEAR(counts[k] / static_cast<double>(draws), k / 36.0, 0.005) << k;
    }
}

TEST(RandomBuilderTest, AllZeroOrEmptyBuildsButEveryDrawFails) {
    for (const auto& weights :
         {std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}, std::vector<std::pair<int, int>>{}}) {
        RandomBuilder<int> builder(weights);
        // The builder is made outside the try, so an exception from construction cannot pass for
        // the expected failed draw.
        try {
            builder.GetNext();
            FAIL() << "drew from an empty axis";
        } catch (const GameError& e) {
            EXPECT_STREQ(e.what(), "产生器逻辑出错");
        }
    }
}

}  // namespace
}  // namespace tabby
