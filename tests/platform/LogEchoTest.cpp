#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pap {
namespace {

// What reaches standard error, and what the log keeps, for a warning and a
// debug line, quiet or verbose, echoing or not.
TEST(LogEcho, DebugLinesReachStandardErrorOnlyWhenVerboseAndWarningsAlways) {
    struct Case {
        bool echo, verbose;
        std::string stderrText;
    };
    const Case cases[] = {
        {true, false, "a warning\n"},                  // a player's terminal: warnings only
        {true, true, "a warning\ncard11 Index : 3\n"}, // --verbose
        {false, true, ""},                             // a log kept for tests only
        {false, false, ""},
    };
    for (const Case& c : cases) {
        Log log;
        log.setEchoToStderr(c.echo);
        log.setVerbose(c.verbose);
        ::testing::internal::CaptureStderr();
        log.write("a warning");
        log.debug("card11 Index : 3");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrText) << c.echo << c.verbose;
        // The console's log reads both, whatever reached the terminal.
        EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"a warning", "card11 Index : 3"}));
    }
}

TEST(LogEcho, DebugLinesAreKeptWithinTheSameBound) {
    Log log;
    log.setEchoToStderr(false);
    for (std::size_t i = 0; i < 3 * Log::maxKept; ++i) log.debug("card2 Index : " + std::to_string(i));
    log.write("a warning");
    EXPECT_LE(log.lines().size(), Log::maxKept);
    EXPECT_EQ(log.lines().back(), "a warning");
    EXPECT_EQ(log.lines()[log.lines().size() - 2], "card2 Index : " + std::to_string(3 * Log::maxKept - 1));
}

} // namespace
} // namespace pap
