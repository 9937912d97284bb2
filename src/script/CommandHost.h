#pragma once

#include "script/InputCommand.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pap {

class GameSession;

// What the command runner needs of a frontend: the session it drives, a way to
// run frames, and its own input path. The console implements it by stepping the
// engine directly, the window through its event loop.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual GameSession& session() = 0;
    // Runs n frames of the game, delivering the input queued so far.
    virtual void advanceFrames(long long n) = 0;
    // Queues input for the coming frames (see InputCommand for what lasts how long).
    virtual void queueInput(const InputCommand& input) = 0;
    // Writes the frame on screen as a PNG; an error text when it cannot.
    virtual std::optional<std::string> screenshot(const std::filesystem::path& file) = 0;
};

} // namespace pap
