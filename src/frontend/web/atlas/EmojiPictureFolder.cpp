/*
 * Finds an emoji's picture by spelling its code points into a file name, then decodes that PNG
 * into pixels and remembers its height.
 */
#include "frontend/web/atlas/EmojiPictureFolder.h"

#include "scene/Utf8.h"

#include <cstdio>
#include <stdexcept>

namespace pap {

std::string EmojiPictureFolder::fileNameOf(std::string_view utf8) {
    const auto codePoints = decodeUtf8(utf8);
    if (!codePoints || codePoints->empty())
        throw std::invalid_argument("\"" + std::string(utf8) + "\" is not an emoji sequence in UTF-8");
    std::string name;
    for (const char32_t c : *codePoints) {
        char hex[16];
        // No zero padding: U+00A9 gives "a9", not "00a9", and the files must be named alike.
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
        name += (name.empty() ? "" : "-") + std::string(hex);
    }
    return name;
}

RgbaImage EmojiPictureFolder::render(std::string_view utf8) const {
    const std::filesystem::path file = fileOf(utf8);
    std::string error;
    std::optional<RgbaImage> image = files_.loadRgba(file.string(), error);
    if (!image)
        throw std::runtime_error("the picture of \"" + std::string(utf8) + "\" cannot be read from " +
                                 file.string() + ": " + error);
    // Reached only after a successful read, so a failed one leaves the earlier height in place.
    pixelSize_ = image->height;
    return std::move(*image);
}

} // namespace pap
