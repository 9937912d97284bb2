#pragma once

#include "media/RgbaImage.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace pap {

class Log;

// The photos' squares kept from one start to the next (PhotoCache's squares/),
// so that a start reads a few small files instead of decoding every camera
// photo again. An entry is a file of kept pixels (media/KeptPixels): the square
// of one photo file as it was (its name, size and modification time) at one
// side. An entry that no longer fits its photo is passed over, one an earlier
// version kept is made again without a word, a damaged one is named in one line
// and made again.
class PhotoSquareCache {
public:
    PhotoSquareCache(const std::filesystem::path& photosFolder, int side, Log& log);

    // The square kept for the photo in file; none when there is none (or none
    // of the file as it is now). The entry is used in this run.
    std::optional<RgbaImage> find(const std::filesystem::path& file);
    // The same without using the entry, so that several threads may look at
    // once; use() it afterwards if the square is shown.
    std::optional<RgbaImage> look(const std::filesystem::path& file) const;
    void use(const std::filesystem::path& file);
    // Keeps the square of the photo in file for the next start. When the folder
    // cannot be written, one line says so and nothing is kept from then on.
    void keep(const std::filesystem::path& file, const RgbaImage& square);
    // Removes the entries of photos that were neither found nor kept in this run.
    void removeOthers();

private:
    // What an entry is made from: the file's name, size and modification time,
    // and the side; empty when the file cannot be looked at.
    std::string madeFrom(const std::filesystem::path& file) const;
    std::string entryOf(const std::filesystem::path& file) const;

    std::filesystem::path shelf_;
    int side_;
    Log& log_;
    bool writable_ = true;
    std::set<std::string> used_;
};

} // namespace pap
