#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pap {
namespace {

Log quiet() {
    Log log;
    log.setEchoToStderr(false);
    return log;
}

TEST(Log, KeepsOnlyTheLatestLinesHoweverManyAreWritten) {
    Log log = quiet();
    const int written = 10 * static_cast<int>(Log::maxKept) + 7;
    for (int i = 0; i < written; ++i) log.write("line " + std::to_string(i));
    EXPECT_LE(log.lines().size(), Log::maxKept);
    EXPECT_GE(log.lines().size(), Log::maxKept - Log::droppedAtOnce);
    // The newest lines are there, in order, without a gap.
    const auto first = written - static_cast<int>(log.lines().size());
    for (std::size_t i = 0; i < log.lines().size(); ++i)
        ASSERT_EQ(log.lines()[i], "line " + std::to_string(first + static_cast<int>(i)));
    EXPECT_TRUE(log.contains("line " + std::to_string(written - 1)));
    EXPECT_FALSE(log.contains("line 0"));
}

TEST(Log, TakeNewGivesEachKeptLineOnceAcrossADrop) {
    Log log = quiet();
    for (std::size_t i = 0; i < Log::maxKept - 2; ++i) log.write("old");
    EXPECT_EQ(log.takeNew().size(), Log::maxKept - 2);
    // The next writes drop lines that were taken already: only the new ones come.
    for (int i = 0; i < 5; ++i) log.write("new " + std::to_string(i));
    EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"new 0", "new 1", "new 2", "new 3", "new 4"}));
    EXPECT_TRUE(log.takeNew().empty());

    // Lines dropped before anyone took them are gone; the kept ones still come once.
    Log unread = quiet();
    for (std::size_t i = 0; i < Log::maxKept + 1; ++i) unread.write(std::to_string(i));
    const auto fresh = unread.takeNew();
    EXPECT_EQ(fresh.size(), unread.lines().size());
    EXPECT_EQ(fresh.back(), std::to_string(Log::maxKept));
}

} // namespace
} // namespace pap
