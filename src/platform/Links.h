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
