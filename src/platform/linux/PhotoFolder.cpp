#include "platform/linux/PhotoFolder.h"

#include "platform/Log.h"
#include "platform/linux/PhotoDecoder.h"
#include "platform/linux/PhotoSquareCache.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace pap {

namespace {

namespace fs = std::filesystem;

// The files that may be photos, by name, so that the category's order is the
// same on every run whatever order the file system lists them in.
std::vector<fs::path> candidateFiles(const fs::path& folder, Log& log) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (fs::exists(folder, ec)) log.write("photos: " + folder.string() + " is not a folder; no photos");
        return files;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        log.write("photos: the folder " + folder.string() + " cannot be read: " + ec.message() +
                  "; no photos");
        return files;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with('.')) continue;
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        files.push_back(path);
    }
    if (ec)
        log.write("photos: the folder " + folder.string() + " could not be read to its end: " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

// The square of one photo: kept from an earlier start, else decoded (and kept).
PhotoSquareResult squareOf(const fs::path& file, int side, PhotoSquareCache& cache) {
    if (std::optional<RgbaImage> kept = cache.find(file)) return {std::move(kept), {}};
    PhotoSquareResult read;
    try {
        read = PhotoDecoder::squareOf(file, side);
    } catch (const std::exception& e) { // out of memory for its pixels: the game starts all the same
        read.problem = e.what();
    }
    if (read.square) cache.keep(file, *read.square);
    return read;
}

} // namespace

std::vector<Photo> PhotoFolder::load(const fs::path& folder, std::size_t limit, Log& log) const {
    std::vector<Photo> photos;
    const std::vector<fs::path> files = candidateFiles(folder, log);
    PhotoSquareCache cache(folder, squareSide, log);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        if (limit > 0 && photos.size() == limit) {
            log.write("photos: the first " + std::to_string(limit) + " photos of " + folder.string() +
                      " by name are used, as many as a level can deal; the other " +
                      std::to_string(files.size() - i) + " files are not read");
            break;
        }
        PhotoSquareResult read = squareOf(file, squareSide, cache);
        if (!read.square) {
            log.write("photo " + file.string() + " skipped: " + read.problem);
            continue;
        }
        photos.push_back(Photo::ofFile(file, std::move(*read.square)));
    }
    cache.removeOthers();
    return photos;
}

} // namespace pap
