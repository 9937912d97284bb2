/*
 * Loads the settings file, lays the command line's switches over it and then settles the language.
 */
#include "app/Launch.h"

#include "platform/Voices.h"
#include "scene/SettingsFile.h"

#include <cstdlib>

namespace pap {

Settings resolveSettings(const CommandLine& options, const UserFolders& folders, Log& log) {
    Settings settings = loadSettings(options.settings.value_or(defaultSettingsFile(folders)), log);
    if (options.mute) settings.sound = false;
    settings.mute = options.mute;
    if (options.fullscreen) settings.fullscreen = true;
    const auto environment = [](const char* name) { return std::getenv(name); };
    // Must come before the language is overwritten below: afterwards an empty setting can no
    // longer be told from a chosen one.
    settings.languageFromSystem = settings.language.empty();
    settings.systemLanguage = chooseLanguage({}, environment);
    settings.language = chooseLanguage(settings.language, environment);
    return settings;
}

} // namespace pap
