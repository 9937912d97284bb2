#pragma once

#include "engine/Input.h"
#include "script/CommandHost.h"

#include <deque>

namespace pap {

// The headless host of the commands: input from a script goes straight into the
// frames it asks for, and frames are engine steps with nothing drawn. The
// console runs on it, and so do the commands the page is sent. As in the
// window, a press that comes after a release waits for the next frame, so that
// two taps before a frame are two clicks, in order.
class ConsoleHost : public CommandHost {
public:
    explicit ConsoleHost(GameSession& session) : session_(session) {}

    GameSession& session() override { return session_; }
    void advanceFrames(long long n) override;
    void queueInput(const InputCommand& input) override;
    std::optional<std::string> screenshot(const std::filesystem::path& file) override;

    // The input the next frame will get, for whoever inspects it.
    const FrameInput& nextInput() const { return waiting_.empty() ? next_ : waiting_.front(); }

private:
    void sealFrame();

    GameSession& session_;
    // Frames whose input is complete, first due first.
    std::deque<FrameInput> waiting_;
    // Built up by the commands; the one-frame parts are cleared after each frame.
    FrameInput next_;
};

} // namespace pap
