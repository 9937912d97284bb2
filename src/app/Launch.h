#pragma once

#include "app/CommandLine.h"
#include "platform/Settings.h"

namespace pap {

class Log;
class UserFolders;

// The settings the game plays with: the settings file (--settings, else the
// user's own) with --mute and --fullscreen over it, and the language of the
// spoken names chosen (the setting, else the system locale, else English). A
// bad value is refused with a line in the log and keeps its default.
Settings resolveSettings(const CommandLine& options, const UserFolders& folders, Log& log);

} // namespace pap
