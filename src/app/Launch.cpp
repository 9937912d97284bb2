/*
 * Applies the flags after the file is loaded, so they win over it; they can only turn sound off
 * and full screen on, and an absent flag leaves the file's value.
 */
#include "app/Launch.h"

#include "platform/Voices.h"
#include "scene/SettingsFile.h"

#include <cstdlib>

namespace pap {

Settings resolveSettings(const CommandLine& options, const UserFolders& folders, Log& log) {
    Settings settings = loadSettings(options.settings.value_or(defaultSettingsFile(folders)), log);
    if (options.mute) settings.sound = false;
    if (options.fullscreen) settings.fullscreen = true;
    settings.language = chooseLanguage(settings.language, [](const char* name) { return std::getenv(name); });
    return settings;
}

} // namespace pap
