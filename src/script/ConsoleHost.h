#pragma once

#include "platform/Input.h"
#include "script/CommandHost.h"

namespace pap {

// The headless host of the commands: input from a script goes straight into the
// frames it asks for, and frames are engine steps with nothing drawn. The
// console runs on it, and so do the commands the page is sent.
class ConsoleHost : public CommandHost {
public:
    explicit ConsoleHost(GameSession& session) : session_(session) {}

    GameSession& session() override { return session_; }
    void advanceFrames(long long n) override;
    void queueInput(const InputCommand& input) override;
    std::optional<std::string> screenshot(const std::filesystem::path& file) override;

    // The input the next frame will get, for whoever inspects it.
    const FrameInput& nextInput() const { return next_; }

private:
    GameSession& session_;
    // Built up by the commands; the one-frame parts are cleared after each frame.
    FrameInput next_;
};

} // namespace pap
