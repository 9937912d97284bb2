/*
 * Works out the game's data, settings and cache folders from the environment, afresh at each call.
 * The three overrides differ only in the variable and fallback they pass on, and no folder is
 * created here.
 */
#include "platform/linux/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace pap {

namespace {

std::filesystem::path homeFolder() {
    // An empty HOME counts as unset. The password entry of the real user id comes next, the
    // current directory last.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

std::filesystem::path gameFolder(const char* variable, const std::filesystem::path& fallback) {
    const char* base = std::getenv(variable);
    const bool usable = base && *base && std::filesystem::path(base).is_absolute();
    return (usable ? std::filesystem::path(base) : homeFolder() / fallback) / "peekapair";
}

std::filesystem::path XdgUserFolders::dataFolder() const {
    return gameFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path XdgUserFolders::configFolder() const {
    return gameFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgUserFolders::cacheFolder() const {
    return gameFolder("XDG_CACHE_HOME", ".cache");
}

} // namespace pap
