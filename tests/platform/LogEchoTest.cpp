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

// A photo's file name is the player's text: what could drive the terminal or
// break the line shows as an escape, on standard error and in the kept line.
TEST(LogEcho, NamesFromOutsideStayOneLineOfPlainText) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"Grandma.jpg", "Grandma.jpg"},
        {"caf\xC3\xA9 \xF0\x9F\x90\xB6.png", "caf\xC3\xA9 \xF0\x9F\x90\xB6.png"}, // UTF-8 stays as it is
        {"two\nlines.png", "two\\nlines.png"},
        {"fake\r\nphoto X skipped.png", "fake\\r\\nphoto X skipped.png"},
        {"\x1B]0;owned\x07\x1B[2J.png", "\\x1B]0;owned\\x07\\x1B[2J.png"},
        {"tab\there\x7F.png", "tab\\there\\x7F.png"},
        {std::string("nul\0byte.png", 12), "nul\\x00byte.png"},
        {"latin1 \xE9t\xE9.png", "latin1 \\xE9t\\xE9.png"},
        {"cut \xE2\x82", "cut \\xE2\\x82"},
        {"overlong \xC0\xAF.png", "overlong \\xC0\\xAF.png"},
        {"surrogate \xED\xA0\x80.png", "surrogate \\xED\\xA0\\x80.png"},
        {"c1 \xC2\x9B"
         "31m.png",
         "c1 \\u009B31m.png"},
        {"evil\xE2\x80\xAEgnp.exe", "evil\\u202Egnp.exe"},
        {"line\xE2\x80\xA8separator", "line\\u2028separator"},
    };
    for (const auto& c : cases) {
        Log log;
#ifndef __EMSCRIPTEN__ // the browser build's standard error is not caught through its descriptor
        ::testing::internal::CaptureStderr();
        log.write("photo " + c.name + " skipped");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "photo " + c.shown + " skipped\n") << c.shown;
#else
        log.setEchoToStderr(false);
        log.write("photo " + c.name + " skipped");
#endif
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines().front(), "photo " + c.shown + " skipped");
        log.debug(log.lines().front());
        EXPECT_EQ(log.lines().back(), log.lines().front()) << "escaping twice changes nothing";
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
