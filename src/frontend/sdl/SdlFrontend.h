#pragma once

#include <istream>

namespace pap {

class GameSession;

// The window's size before the player changes it.
struct WindowSize {
    int width = 1280, height = 800;
};

// Runs the session in a window until the player closes it or the game quits:
// full screen and sound as the session's settings say. With a script, its
// console commands drive the window instead of the player, and links are only
// recorded. Returns the process exit status: 0, or non-zero when no window could
// be opened (one line on standard error says why) or a script command was refused.
int runWindow(GameSession& session, std::istream* script, WindowSize size = {});

} // namespace pap
