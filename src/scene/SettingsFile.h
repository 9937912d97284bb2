#pragma once

#include "platform/Settings.h"

#include <filesystem>

namespace pap {

class Log;
class UserFolders;

// Reads the player's settings file, a JSON object whose keys are the names of
// the fields of Settings ("adAppId", "adFillRate", "sound", ...). A missing file
// gives the defaults without a word. Bad JSON, an unknown key, or a value of the
// wrong type or out of range is refused with one log line naming the file and
// the setting, and that setting keeps its default.
Settings loadSettings(const std::filesystem::path& file, Log& log);

// settings.json in the user's config folder ($XDG_CONFIG_HOME/peekapair, else
// ~/.config/peekapair, on the desktop).
std::filesystem::path defaultSettingsFile(const UserFolders& folders);

} // namespace pap
