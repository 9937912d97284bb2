#pragma once

#include "engine/Picture.h"

#include <filesystem>
#include <string>

namespace pap {

// The key of a picture's look in the picture atlas: its emoji, or its image file
// by its place in the assets folder (the page's folder is not the build's).
// Empty for a look of nothing but its background.
inline std::string atlasKeyOf(const PictureLook& look, const std::filesystem::path& assetsDir) {
    if (!look.emoji.empty()) return "emoji:" + look.emoji;
    if (!look.imageFile.empty())
        return "file:" + std::filesystem::path(look.imageFile).lexically_relative(assetsDir).generic_string();
    return {};
}

} // namespace pap
