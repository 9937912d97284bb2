#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>

namespace pap {

class GameSession;

// The window's size before the player changes it.
struct WindowSize {
    int width = 1280, height = 800;
};

// Makes the game's session (the scene read, the store opened, a level asked
// for started); throws with a message for the player when it cannot.
using SessionLoader = std::function<std::unique_ptr<GameSession>()>;

// Runs the session in a window until the player closes it or the game quits:
// full screen and sound as the session's settings say. The session is made by
// the loader on a thread of its own while the window opens. With a script, its
// console commands drive the window instead of the player, and links are only
// recorded. Returns the process exit status: 0, or non-zero when the session
// could not be made or no window could be opened (one line on standard error
// says why) or a script command was refused.
// The pictures of the first frame are kept in pictureCache (none when empty).
int runWindow(const SessionLoader& load, std::istream* script, WindowSize size = {},
              const std::filesystem::path& pictureCache = {});

} // namespace pap
