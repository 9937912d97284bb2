#pragma once

#include "platform/UserFolders.h"

#include <filesystem>

namespace pap {

// The game's own folder under an XDG base folder: $<variable>/peekapair when the
// variable holds an absolute path (the XDG rules ignore a relative one), else
// ~/<fallback>/peekapair.
std::filesystem::path gameFolder(const char* variable, const std::filesystem::path& fallback);

// The XDG base folders: data in $XDG_DATA_HOME (~/.local/share), the settings in
// $XDG_CONFIG_HOME (~/.config), what can be made again in $XDG_CACHE_HOME
// (~/.cache), each in its peekapair folder.
class XdgUserFolders : public UserFolders {
public:
    std::filesystem::path dataFolder() const override;
    std::filesystem::path configFolder() const override;
    std::filesystem::path cacheFolder() const override;
};

} // namespace pap
