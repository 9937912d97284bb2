#pragma once

#include "platform/Links.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pap {

// Opens links with the desktop's URL opener (xdg-open). The program is started
// directly, found on PATH, with the link as its one and only argument: no shell
// ever sees the link. open() waits for the opener's exit status so that a caller
// can try another link when this one found no handler. An opener still running
// after the wait (a browser kept in the foreground) counts as opened and is
// reaped later, so the game is never held up for long.
class SystemLinkOpener : public LinkOpener {
public:
    explicit SystemLinkOpener(std::string program = "xdg-open",
                              std::chrono::milliseconds maxWait = std::chrono::milliseconds(3000));
    ~SystemLinkOpener() override;
    SystemLinkOpener(const SystemLinkOpener&) = delete;
    SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

    bool open(const std::string& url) override;
    std::string lastFailure() const override { return lastFailure_; }

private:
    bool fail(std::string why);
    void reapFinished();

    std::string program_;
    std::chrono::milliseconds maxWait_;
    std::vector<pid_t> stillRunning_;
    std::string lastFailure_;
};

} // namespace pap
