#pragma once

// A PATH holding only a fake xdg-open, which writes each argument it gets,
// NUL-terminated, to a file of its own per call, and exits with the status the
// test chose for links of the store's scheme (0 for the others).

#include "platform/linux/SystemLinkOpener.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pap::test {

struct FakeXdgOpen : ::testing::Test {
    TempDir dir;
    QuietLog log;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    FakeXdgOpen() { setenv("PATH", dir.path().c_str(), 1); }
    ~FakeXdgOpen() override { setenv("PATH", savedPath.c_str(), 1); }

    void fakeOpener(const std::string& marketStatus = "0", const std::string& extra = "") {
        const std::filesystem::path script = dir.path() / "xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "n=0\n"
            << "while [ -e \"" << dir.path().string() << "/call$n\" ]; do n=$((n+1)); done\n"
            << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" << dir.path().string() << "/call$n\"\n"
            << extra << "case \"$1\" in market:*) exit " << marketStatus << ";; esac\n"
            << "exit 0\n";
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The arguments of each call, in order.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> out;
        for (int n = 0; std::filesystem::exists(dir.path() / ("call" + std::to_string(n))); ++n) {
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

    // Polls as the frames would until every opener started has been reaped
    // (false when some still run after the time given).
    static bool pollUntilAllReaped(SystemLinkOpener& opener,
                                   std::chrono::milliseconds within = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            opener.poll();
            if (opener.running() == 0) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

} // namespace pap::test
