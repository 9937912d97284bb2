#include "platform/linux/SystemLinkOpener.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pap {

namespace {

// Why a link may not be handed to the opener, or empty when it may.
std::string refusal(const std::string& url) {
    if (url.empty()) return "the link is empty";
    // A leading dash would read as an option of the opener.
    if (url.front() == '-') return "the link begins with '-'";
    // A NUL would cut the argument short; other control characters have no place in a link.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return "the link holds a control character";
    return {};
}

// Spawn settings that keep the opener off the game's terminal and free of the
// game's signal handling.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attr_);
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attr_;
};

} // namespace

SystemLinkOpener::SystemLinkOpener(std::string program, std::chrono::milliseconds maxWait)
    : program_(std::move(program)), maxWait_(maxWait) {}

SystemLinkOpener::~SystemLinkOpener() {
    reapFinished();
}

bool SystemLinkOpener::fail(std::string why) {
    lastFailure_ = std::move(why);
    return false;
}

void SystemLinkOpener::reapFinished() {
    std::erase_if(stillRunning_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemLinkOpener::open(const std::string& url) {
    reapFinished();
    lastFailure_.clear();
    if (const std::string why = refusal(url); !why.empty()) return fail(why);

    SpawnSetup setup;
    std::string program = program_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attr(), argv, environ);
        rc != 0)
        return fail(program_ + " could not be started: " + std::strerror(rc));

    const auto deadline = std::chrono::steady_clock::now() + maxWait_;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            if (WIFEXITED(status))
                return fail(program_ + " exited with status " + std::to_string(WEXITSTATUS(status)));
            return fail(program_ + " was ended by signal " + std::to_string(WTERMSIG(status)));
        }
        // Someone else reaped it (the process ignores SIGCHLD): it started, which is all we can know.
        if (done < 0 && errno == ECHILD) return true;
        if (done < 0 && errno != EINTR)
            return fail(std::string("waiting for ") + program_ + ": " + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            stillRunning_.push_back(pid);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace pap
