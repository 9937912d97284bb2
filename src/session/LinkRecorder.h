#pragma once

#include "platform/Links.h"

#include <string>
#include <vector>

namespace pap {

// Records every external link the game asks to open, in order, and passes it on
// to an opener when one is set (the window's); with none the link stays unopened.
class LinkRecorder : public LinkOpener {
public:
    void setOutput(LinkOpener* output) { output_ = output; }

    bool open(const std::string& url) override {
        opened_.push_back(url);
        return output_ ? output_->open(url) : true;
    }
    bool openWithFallback(const std::string& url, const std::string& lateFallback) override {
        opened_.push_back(url);
        return output_ ? output_->openWithFallback(url, lateFallback) : true;
    }
    void poll() override {
        if (output_) output_->poll();
    }
    std::string lastFailure() const override { return output_ ? output_->lastFailure() : std::string{}; }

    const std::vector<std::string>& opened() const { return opened_; }

private:
    LinkOpener* output_ = nullptr;
    std::vector<std::string> opened_;
};

} // namespace pap
