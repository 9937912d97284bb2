#pragma once

#include "frontend/sdl/ImageCodecs.h"
#include "platform/PictureSource.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pap {

// The emoji pictures drawn at build time from the emoji set's vector sources
// (tools/web/make-pictures.sh), one PNG a sequence in a folder, named by its
// code points (fileNameOf). Each is in the colour font's frame (its square
// widened by the font's margins), so it lies on a card as the font's does.
class EmojiPictureFolder : public PictureSource {
public:
    explicit EmojiPictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Throws std::runtime_error naming the file when the folder has no readable
    // picture for the sequence: the folder was drawn for the scene, so a missing
    // picture is a fault of the build, not one to show as an empty card.
    RgbaImage render(std::string_view utf8) const override;
    // The height of the pictures read so far (the folder is drawn at one size); 0 before the first.
    int pixelSize() const override { return pixelSize_; }

    // The sequence's code points in lower-case hex joined by "-" ("1f436",
    // "1f468-200d-1f373"), the name of its files; throws std::invalid_argument
    // when the text is not well-formed UTF-8 or is empty.
    static std::string fileNameOf(std::string_view utf8);

    std::filesystem::path fileOf(std::string_view utf8) const {
        return folder_ / (fileNameOf(utf8) + ".png");
    }

private:
    std::filesystem::path folder_;
    mutable int pixelSize_ = 0;
    mutable ImageCodecs files_;
};

} // namespace pap
