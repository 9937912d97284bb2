#pragma once

#include "platform/Links.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace pap {

class Log;

// Opens links with the desktop's URL opener (xdg-open). The program is started
// directly, found on PATH, with the link as its one and only argument: no shell
// ever sees the link.
//
// open() never waits for the opener: a browser it starts may run for as long as
// the game does. Whether it found a handler shows only when it exits, so each
// poll (once a frame) and each open reaps the openers that have finished, without
// blocking: one that failed gets its link's fallback started, or, with none left,
// its failure written to the log.
class SystemLinkOpener : public LinkOpener {
public:
    explicit SystemLinkOpener(Log& log, std::string program = "xdg-open");
    // Reaps the openers that have finished; those still running are left to the
    // system when the game ends.
    ~SystemLinkOpener() override;
    SystemLinkOpener(const SystemLinkOpener&) = delete;
    SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

    bool open(const std::string& url) override;
    bool openWithFallback(const std::string& url, const std::string& lateFallback) override;
    std::string lastFailure() const override { return lastFailure_; }
    void poll() override;

    // Openers started and not yet reaped.
    std::size_t running() const { return running_.size(); }

private:
    struct Opener {
        pid_t pid;
        std::string url;
        std::string fallback;     // started should this one fail; empty for none
        std::string earlierTries; // the links that failed before this one, with why
    };
    // Starts the opener; why it could not, or empty when it runs.
    std::string start(Opener opener);
    // Whether the opener has finished (and is reaped).
    bool reap(const Opener& opener);
    void failedLate(const Opener& opener, const std::string& why);

    Log& log_;
    std::string program_;
    std::vector<Opener> running_;
    std::string lastFailure_;
};

} // namespace pap
