#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace pap {

class GameSession;

// How the game's window is opened; full screen and sound are as the session's settings say.
struct WindowOptions {
    std::optional<std::filesystem::path> script; // the console's commands, run in the window
    int width = 1280, height = 800;
};

// Makes the game's session (the scene read, the store opened, a level asked
// for started); throws with a message for the player when it cannot.
using SessionLoader = std::function<std::unique_ptr<GameSession>()>;

// Runs the game in a window until the player closes it or the game quits. The
// session is made by the loader on a thread of its own while the window opens.
// Returns the process exit status: 0, or non-zero when the session could not be
// made or no window could be opened (one line on standard error says why) or a
// script command was refused.
int runWindow(const SessionLoader& load, const WindowOptions& options);

} // namespace pap
