#include "support/TestWorld.h"

#include "platform/linux/SystemLinkOpener.h"
#include "promo/StoreLinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace pap {
namespace {

namespace fs = std::filesystem;

// A PATH holding only a fake xdg-open, which writes each argument it gets,
// NUL-terminated, to a file of its own per call, and exits with the status the
// test chose for links of that scheme.
struct SystemLinkOpenerTest : ::testing::Test {
    test::TempDir dir;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    SystemLinkOpenerTest() { setenv("PATH", dir.path().c_str(), 1); }
    ~SystemLinkOpenerTest() override { setenv("PATH", savedPath.c_str(), 1); }

    void fakeOpener(const std::string& marketStatus = "0", const std::string& extra = "") {
        const fs::path script = dir.path() / "xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "n=0\n"
            << "while [ -e \"" << dir.path().string() << "/call$n\" ]; do n=$((n+1)); done\n"
            << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" << dir.path().string() << "/call$n\"\n"
            << extra << "case \"$1\" in market:*) exit " << marketStatus << ";; esac\n"
            << "exit 0\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }

    // The arguments of each call, in order.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> out;
        for (int n = 0; fs::exists(dir.path() / ("call" + std::to_string(n))); ++n) {
            std::ifstream in(dir.path() / ("call" + std::to_string(n)), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            std::vector<std::string> args;
            std::string arg;
            for (char c : buffer.str()) {
                if (c == '\0') {
                    args.push_back(arg);
                    arg.clear();
                } else {
                    arg += c;
                }
            }
            out.push_back(args);
        }
        return out;
    }
};

TEST_F(SystemLinkOpenerTest, TheLinkArrivesAsExactlyOneArgumentThatNoShellReads) {
    fakeOpener();
    const std::string marker = (dir.path() / "ran").string();
    // Builtins only: the fake PATH holds no other program a shell could run.
    const std::string url = "https://example.org/?a=1&b=2;echo 1 > " + marker + " $(echo 2 > " + marker +
                            ") `echo 3 > " + marker + "` 'q' \"z\" * ~ \\";
    SystemLinkOpener opener;
    EXPECT_TRUE(opener.open(url)) << opener.lastFailure();
    EXPECT_EQ(calls(), (std::vector<std::vector<std::string>>{{url}}));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SystemLinkOpenerTest, TheStorePageFallsBackToTheWebWhenTheStoreSchemeHasNoHandler) {
    fakeOpener("4");
    SystemLinkOpener opener;
    test::QuietLog log;
    EXPECT_TRUE(openStorePage(opener, log, "tamborilPackage", "com.peekapair.tamboril"));
    EXPECT_EQ(calls(),
              (std::vector<std::vector<std::string>>{{"market://details?id=com.peekapair.tamboril"},
                                                     {"https://play.google.com/store/apps/details?id=com."
                                                      "peekapair.tamboril"}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SystemLinkOpenerTest, AFailingOpenerIsReportedWithItsStatus) {
    fakeOpener("3", "exit 3\n");
    SystemLinkOpener opener;
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_EQ(opener.lastFailure(), "xdg-open exited with status 3");

    test::QuietLog log;
    EXPECT_FALSE(openStorePage(opener, log, "quenlowPackage", "com.a.b"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "store link: could not open the page of quenlowPackage: nothing opened "
              "market://details?id=com.a.b (xdg-open exited with status 3) nor "
              "https://play.google.com/store/apps/details?id=com.a.b (xdg-open exited with status 3)");
}

TEST_F(SystemLinkOpenerTest, NoOpenerOnThePathIsReported) {
    SystemLinkOpener opener;
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_EQ(opener.lastFailure(), "xdg-open could not be started: No such file or directory");
}

TEST_F(SystemLinkOpenerTest, LinksThatCouldMisleadTheOpenerAreRefusedWithoutStartingIt) {
    fakeOpener();
    SystemLinkOpener opener;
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
    EXPECT_TRUE(calls().empty());
}

TEST_F(SystemLinkOpenerTest, AnOpenerThatKeepsRunningDoesNotHoldTheGameUp) {
    // Its output goes nowhere, so that a test runner reading ours does not wait for it.
    fakeOpener("0", "exec /bin/sleep 2 2>/dev/null\n");
    SystemLinkOpener opener("xdg-open", std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(opener.open("https://example.org/"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The opener did get the link (it writes it before it settles down).
    for (int i = 0; i < 200 && (calls().empty() || calls()[0].empty()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(calls(), (std::vector<std::vector<std::string>>{{"https://example.org/"}}));
}

} // namespace
} // namespace pap
