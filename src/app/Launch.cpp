#include "app/Launch.h"

#include "scene/SettingsFile.h"

namespace pap {

Settings resolveSettings(const CommandLine& options, const UserFolders& folders, Log& log) {
    Settings settings = loadSettings(options.settings.value_or(defaultSettingsFile(folders)), log);
    if (options.mute) settings.sound = false;
    if (options.fullscreen) settings.fullscreen = true;
    return settings;
}

} // namespace pap
