#pragma once

#include <string>
#include <vector>

namespace pap {

// Opens an external link (a store page). Returns whether something opened it.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool open(const std::string& url) = 0;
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
