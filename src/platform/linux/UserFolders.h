#pragma once

#include <filesystem>

namespace pap {

// The game's own folder under an XDG base folder: $<variable>/peekapair when the
// variable holds an absolute path (the XDG rules ignore a relative one), else
// ~/<fallback>/peekapair.
std::filesystem::path gameFolder(const char* variable, const std::filesystem::path& fallback);

} // namespace pap
