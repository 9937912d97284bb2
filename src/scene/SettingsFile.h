#pragma once

#include "platform/Settings.h"

#include <filesystem>

namespace pap {

class Log;

// Reads the player's settings file, a JSON object whose keys are the names of
// the fields of Settings ("adAppId", "adFillRate", "sound", ...). A missing file
// gives the defaults without a word. Bad JSON, an unknown key, or a value of the
// wrong type or out of range is refused with one log line naming the file and
// the setting, and that setting keeps its default.
Settings loadSettings(const std::filesystem::path& file, Log& log);

// $XDG_CONFIG_HOME/peekapair/settings.json, else ~/.config/peekapair/settings.json.
std::filesystem::path defaultSettingsFile();

} // namespace pap
