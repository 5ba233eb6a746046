/*
 * Checks that ForEachAsync runs its items strictly one after another, each step handing control on
 * by calling its `next`, and that the completion runs once, after the last item or at once for an
 * empty list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "client/AsyncExt.h"

namespace tabby {
namespace {

TEST(AsyncExtTest, EmptyListCallsTheCompletionAtOnce) {
    int completions = 0;
    AsyncExt::ForEachAsync<int>(
        {}, [](int, AsyncExt::Next) { FAIL() << "no item to run"; }, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(AsyncExtTest, EachItemStartsOnlyWhenThePreviousCalledNext) {
    std::vector<int> started;
    AsyncExt::Next pending;
    int completions = 0;
    AsyncExt::ForEachAsync<int>(
        {1, 2, 3},
        [&](int item, AsyncExt::Next next) {
            started.push_back(item);
            pending = std::move(next);
        },
        [&] { ++completions; });
    EXPECT_EQ(started, (std::vector<int>{1}));
    // Each step's `next` is the only thing keeping the sequence alive.
    for (int expected = 2; expected <= 3; ++expected) {
        // Moves the callback out before calling it, because the call starts the next item, which
        // stores a new one in `pending`.
        AsyncExt::Next next = std::exchange(pending, nullptr);
        next();
        EXPECT_EQ(started.back(), expected);
        EXPECT_EQ(completions, 0);
    }
    AsyncExt::Next last = std::exchange(pending, nullptr);
    last();
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace tabby
