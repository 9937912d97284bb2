#include "support/FakeXdgOpen.h"

#include "platform/linux/ChildEnvironment.h"
#include "platform/linux/SystemLinkOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using SystemLinkOpenerTest = FakeXdgOpen;
using Calls = std::vector<std::vector<std::string>>;

TEST_F(SystemLinkOpenerTest, TheLinkArrivesAsExactlyOneArgumentThatNoShellReads) {
    fakeOpener();
    // The injected commands would create this file, so its absence at the end shows that no shell
    // interpreted the link.
    const std::string marker = (dir.path() / "ran").string();
    // Builtins only: the fake PATH holds no other program a shell could run.
    const std::string url = "https://example.org/?a=1&b=2;echo 1 > " + marker + " $(echo 2 > " + marker +
                            ") `echo 3 > " + marker + "` 'q' \"z\" * ~ \\";
    SystemLinkOpener opener(log);
    EXPECT_TRUE(opener.open(url)) << opener.lastFailure();
    // The script runs in its own process, so its recorded calls and the log are complete only
    // after it has been reaped.
    ASSERT_TRUE(pollUntilAllReaped(opener));
    EXPECT_EQ(calls(), (Calls{{url}}));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(log.lines().empty());
}

// What the game sets for its own libraries (the window's compose table) is not
// handed on: the browser gets the user's values, and what the user changes later.
TEST_F(SystemLinkOpenerTest, TheOpenerGetsTheUsersEnvironmentNotWhatTheGameSetForItself) {
    const std::string envFile = (dir.path() / "env").string();
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist; an empty one
    // would print as nothing, so the two cases stay apart.
    fakeOpener("0", "printf '%s|%s|%s' \"${PAP_TEST_NEW-unset}\" \"${PAP_TEST_CHANGED-unset}\" \"$PATH\" > " +
                        envFile + "\n");
    // This has to come before the game's own settings: it is the value the child must get back.
    setenv("PAP_TEST_CHANGED", "the user's", 1);
    ChildEnvironment::setForThisProcess("PAP_TEST_NEW", "the game's");
    ChildEnvironment::setForThisProcess("PAP_TEST_CHANGED", "the game's");
    // Setting the name twice checks that the value kept for the child is the one from before the
    // first change. Remembering just the previous value would hand on "the game's".
    ChildEnvironment::setForThisProcess("PAP_TEST_CHANGED", "the game's again");
    EXPECT_STREQ(std::getenv("PAP_TEST_NEW"), "the game's");
    EXPECT_STREQ(std::getenv("PAP_TEST_CHANGED"), "the game's again");

    SystemLinkOpener opener(log);
    EXPECT_TRUE(opener.open("https://example.org/")) << opener.lastFailure();
    ASSERT_TRUE(pollUntilAllReaped(opener));
    std::stringstream seen;
    seen << std::ifstream(envFile).rdbuf();
    EXPECT_EQ(seen.str(), "unset|the user's|" + dir.path().string());
}

TEST_F(SystemLinkOpenerTest, AnOpenerThatFailsIsLoggedWithHowItEndedOnceReaped) {
    const std::pair<std::string, std::string> endings[] = {
        {"exit 3\n", "xdg-open exited with status 3"},
        {"kill -9 $$\n", "xdg-open was ended by signal 9"},
    };
    for (const auto& [extra, why] : endings) {
        // The extra lines run before the script's own ending, so "exit 3" or the kill decides how
        // it ends, not the "0".
        fakeOpener("0", extra);
        SystemLinkOpener opener(log);
        EXPECT_TRUE(opener.open("https://example.org/")) << "it started; the outcome comes later";
        ASSERT_TRUE(pollUntilAllReaped(opener));
        // The log is shared by both rounds, so the last line belongs to this one; the count after
        // the loop shows that each round added a single line.
        EXPECT_EQ(log.lines().back(), "link: nothing opened https://example.org/ (" + why + ")");
    }
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(SystemLinkOpenerTest, ALinkThatFailsLateGetsItsFallbackAtTheNextPoll) {
    // The empty log expected below means the https fallback succeeds, so status 4 has to fall on
    // the market link alone. The second half adds a case branch to make https links exit with 5.
    fakeOpener("4");
    SystemLinkOpener opener(log);
    EXPECT_TRUE(opener.openWithFallback("market://details?id=a.b", "https://example.org/a.b"));
    ASSERT_TRUE(pollUntilAllReaped(opener));
    EXPECT_EQ(calls(), (Calls{{"market://details?id=a.b"}, {"https://example.org/a.b"}}));
    EXPECT_TRUE(log.lines().empty());

    // A fallback that fails as well: both are named, each with its reason.
    fakeOpener("4", "case \"$1\" in https:*) exit 5;; esac\n");
    EXPECT_TRUE(opener.openWithFallback("market://details?id=c.d", "https://example.org/c.d"));
    ASSERT_TRUE(pollUntilAllReaped(opener));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "link: nothing opened market://details?id=c.d (xdg-open exited with status 4) nor "
              "https://example.org/c.d (xdg-open exited with status 5)");
}

TEST_F(SystemLinkOpenerTest, NoOpenerOnThePathIsReportedAtOnce) {
    // No fakeOpener call comes first, so the PATH holds no xdg-open and the start itself fails.
    // That makes the call return false with nothing left to reap.
    SystemLinkOpener opener(log);
    EXPECT_FALSE(opener.openWithFallback("https://example.org/", "https://example.org/other"));
    EXPECT_EQ(opener.lastFailure(), "xdg-open could not be started: No such file or directory");
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_TRUE(log.lines().empty()) << "the caller reports what failed at once";
}

TEST_F(SystemLinkOpenerTest, LinksThatCouldMisleadTheOpenerAreRefusedWithoutStartingIt) {
    fakeOpener();
    SystemLinkOpener opener(log);
    // The last entry passes its length, 10 characters plus the NUL plus "b", because a plain
    // literal would end at the NUL and lose the character under test.
    const std::pair<std::string, std::string> refused[] = {
        {"", "the link is empty"},
        {"--help", "the link begins with '-'"},
        {"https://a/\nb", "the link holds a control character"},
        {std::string("https://a/\0b", 12), "the link holds a control character"},
    };
    for (const auto& [url, why] : refused) {
        EXPECT_FALSE(opener.open(url));
        EXPECT_EQ(opener.lastFailure(), why);
    }
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_TRUE(calls().empty());
}

TEST_F(SystemLinkOpenerTest, AnOpenerThatKeepsRunningHoldsNothingUpAndIsReapedWhenItEnds) {
    // Its output goes nowhere, so that a test runner reading ours does not wait for it.
    fakeOpener("0", "exec /bin/sleep 1 2>/dev/null\n");
    // The script replaces itself with sleep, named by its full path since the fake PATH does not
    // hold it. The child therefore lives for one second.
    SystemLinkOpener opener(log);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(opener.open("https://example.org/"));
    opener.poll();
    // Half the child's life: an open or a poll that waited for the child would take at least a
    // second and fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(opener.running(), 1u);
    // Once it has ended a poll reaps it: no zombie stays behind.
    ASSERT_TRUE(pollUntilAllReaped(opener));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(calls(), (Calls{{"https://example.org/"}}));
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
} // namespace pap::test
