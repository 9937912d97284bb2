#pragma once

#include <string>
#include <vector>

namespace pap {

// Opens an external link (a store page). Returns whether something opened it.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool open(const std::string& url) = 0;
    // Why the last open returned false, when the opener can tell; empty otherwise.
    virtual std::string lastFailure() const { return {}; }

    // Opens url as open() does, naming the link to open instead should url turn
    // out to have no handler only after this call has returned. Most openers know
    // at once and return false, and the caller tries the fallback itself; one that
    // learns late (the desktop's, which never waits for its helper) opens it then.
    virtual bool openWithFallback(const std::string& url, const std::string& /*lateFallback*/) {
        return open(url);
    }
    // Finishes what earlier opens left running; the engine calls it once a frame.
    virtual void poll() {}
};

// Records every link it is asked to open and opens none (tests, the console).
class RecordingLinkOpener : public LinkOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace pap
