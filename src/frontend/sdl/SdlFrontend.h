#pragma once

#include <filesystem>
#include <optional>

namespace pap {

class GameSession;

// How the game's window is opened.
struct WindowOptions {
    bool fullscreen = false;
    bool mute = false;
    std::optional<int> level;                    // start this level at once
    std::optional<std::filesystem::path> script; // the console's commands, run in the window
    int width = 1280, height = 800;
    std::filesystem::path voices; // the spoken names in the game's language; empty for none
};

// Runs the game in a window until the player closes it or the game quits.
// Returns the process exit status: 0, or non-zero when no window could be
// opened (one line on standard error says why) or a script command was refused.
int runWindow(GameSession& session, const WindowOptions& options);

} // namespace pap
