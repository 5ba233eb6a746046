/*
 * Checks a two-level map in which indexing by an absent first key inserts an empty inner map.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/MultiKeyDictionary.h"

namespace tabby {
namespace {

TEST(MultiKeyDictionaryTest, AFirstKeyGivesItsInnerMapMadeOnFirstUse) {
    MultiKeyDictionary<std::string, int, std::string> names;
    EXPECT_FALSE(names.ContainsKey("cat", 1));
    EXPECT_TRUE(names["cat"].empty());  // made and kept, empty
    names["cat"][1] = "tabby";
    names["cat"][2] = "calico";
    names["dog"][1] = "collie";

    EXPECT_TRUE(names.ContainsKey("cat", 2));
    // A pair can be missing in two ways: a known first key without the second, or an unknown first
    // key.
    EXPECT_FALSE(names.ContainsKey("cat", 3));
    EXPECT_FALSE(names.ContainsKey("bird", 1));
    EXPECT_EQ(names["cat"].size(), 2u);
    EXPECT_EQ(names["dog"].at(1), "collie");
}

}  // namespace
}  // namespace tabby
