#include "platform/linux/SystemLinkOpener.h"

#include "platform/Log.h"
#include "platform/linux/ChildEnvironment.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// What ended an opener that did not succeed.
std::string failureOf(const std::string& program, int status) {
    if (WIFEXITED(status)) return program + " exited with status " + std::to_string(WEXITSTATUS(status));
    return program + " was ended by signal " + std::to_string(WTERMSIG(status));
}

} // namespace

SystemLinkOpener::SystemLinkOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() {
    poll();
}

bool SystemLinkOpener::open(const std::string& url) {
    return openWithFallback(url, {});
}

bool SystemLinkOpener::openWithFallback(const std::string& url, const std::string& lateFallback) {
    poll();
    lastFailure_ = start({0, url, lateFallback, {}});
    return lastFailure_.empty();
}

std::string SystemLinkOpener::start(Opener opener) {
    if (std::string why = refusal(opener.url); !why.empty()) return why;
    SpawnSetup setup;
    std::string program = program_;
    std::string link = opener.url;
    char* argv[] = {program.data(), link.data(), nullptr};
    // The browser gets the user's environment, not what the game set for itself.
    std::vector<std::string> environment = ChildEnvironment::entries();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (const int rc =
            posix_spawnp(&opener.pid, program.c_str(), setup.actions(), setup.attr(), argv, envp.data());
        rc != 0)
        return program_ + " could not be started: " + std::strerror(rc);
    running_.push_back(std::move(opener));
    return {};
}

void SystemLinkOpener::poll() {
    // Reaping may start fallbacks, which join running_: take the list first.
    std::vector<Opener> checking;
    checking.swap(running_);
    for (Opener& opener : checking)
        if (!reap(opener)) running_.push_back(std::move(opener));
}

bool SystemLinkOpener::reap(const Opener& opener) {
    int status = 0;
    const pid_t done = waitpid(opener.pid, &status, WNOHANG);
    if (done == 0) return false;
    if (done == opener.pid) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failedLate(opener, failureOf(program_, status));
        return true;
    }
    // Interrupted: ask again at the next poll.
    if (errno == EINTR) return false;
    // Someone else reaped it (the process ignores SIGCHLD): it started, which is all we can know.
    if (errno != ECHILD)
        log_.write("link: waiting for " + program_ + " opening " + opener.url + ": " + std::strerror(errno));
    return true;
}

void SystemLinkOpener::failedLate(const Opener& opener, const std::string& why) {
    std::string tried =
        (opener.earlierTries.empty() ? "" : opener.earlierTries + " nor ") + opener.url + " (" + why + ")";
    if (!opener.fallback.empty()) {
        const std::string fallbackFailure = start({0, opener.fallback, {}, tried});
        if (fallbackFailure.empty()) return;
        tried += " nor " + opener.fallback + " (" + fallbackFailure + ")";
    }
    log_.write("link: nothing opened " + tried);
}

} // namespace pap
