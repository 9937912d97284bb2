/*
 * Keeps the photos' decoded squares on disk between starts, each entry named after and stamped
 * with an identity string built from its photo and the side. look() rebuilds that string, opens
 * the entry named after it and gives the square only if the stamp inside matches too. It leaves
 * the cache's own members unchanged, while use() and keep() add entry names to used_ without a
 * lock. removeOthers() spares the names in used_, so it belongs after the last use() or keep().
 */
#include "platform/linux/PhotoSquareCache.h"

#include "media/KeptPixels.h"
#include "platform/Log.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/WholeFile.h"

#include <chrono>
#include <cstdint>

namespace pap {

namespace {

namespace fs = std::filesystem;

// Both the naming of entries and the clean-up take this, so the two must agree.
const std::string extension = ".square";
// The key of the one picture of an entry.
const std::string squareKey = "square";

// An entry holds one square of at most side x side pixels, and what it was made from.
KeptPixelsLimits limitsFor(int side) {
    // Widened to 64 bits before multiplying, so a large side cannot overflow. A side of 512 gives
    // 512 * 512 * 4 + 65536 = 1114112 bytes.
    const auto most = static_cast<std::uint32_t>(side);
    return {std::uint64_t{most} * most * 4 + (64u << 10), most};
}

// The square of an entry, or why the entry is damaged; passed over (no square
// and no reason) when it was made from another photo.
std::optional<RgbaImage> squareOf(KeptPixelsRead& kept, const std::string& madeFrom, std::string& damage) {
    // Tested first and without touching damage, so that another photo's entry is not reported as a
    // damaged one.
    if (kept.contents.identity != madeFrom) return std::nullopt;
    auto& pictures = kept.contents.pictures;
    if (pictures.size() != 1 || pictures[0].first != squareKey) {
        damage = "it holds " + std::to_string(pictures.size()) + " pictures, not one square";
        return std::nullopt;
    }
    RgbaImage& square = pictures[0].second;
    // A square smaller than the side is fine: with a side of 512, 300 x 300 passes and 300 x 299
    // is damage.
    if (square.width != square.height) {
        damage =
            "a square of " + std::to_string(square.width) + " x " + std::to_string(square.height) + " pixels";
        return std::nullopt;
    }
    // square is a reference into kept, so without the move its pixels would be copied.
    return std::move(square);
}

} // namespace

PhotoSquareCache::PhotoSquareCache(const fs::path& photosFolder, int side, Log& log)
    : shelf_(PhotoCache(photosFolder).shelf("squares")), side_(side), log_(log) {}

// The name goes in without its folder. A file a.jpg of 1000 bytes at side 512 gives a.jpg, 1000,
// its time and 512, parted by NULs; a change to any of them gives another identity.
std::string PhotoSquareCache::madeFrom(const fs::path& file) const {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    const auto modified = fs::last_write_time(file, ec);
    if (ec) return {};
    // In nanoseconds whatever the library's clock counts in (libc++ counts in 128 bits).
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    // No file name holds a NUL.
    return file.filename().string() + '\0' + std::to_string(size) + '\0' +
           std::to_string(static_cast<long long>(nanoseconds.count())) + '\0' + std::to_string(side_);
}

std::string PhotoSquareCache::entryOf(const fs::path& file) const {
    const std::string from = madeFrom(file);
    return from.empty() ? from : PhotoCache::entryName(from, extension);
}

std::optional<RgbaImage> PhotoSquareCache::find(const fs::path& file) {
    std::optional<RgbaImage> square = look(file);
    if (square) use(file);
    return square;
}

std::optional<RgbaImage> PhotoSquareCache::look(const fs::path& file) const {
    const std::string from = madeFrom(file);
    if (from.empty()) return std::nullopt;
    const fs::path entry = shelf_ / PhotoCache::entryName(from, extension);
    std::error_code ec;
    // A photo with no entry yet is the ordinary case and is not logged.
    if (!fs::is_regular_file(entry, ec)) return std::nullopt;
    KeptPixelsRead kept = readKeptPixels(entry, limitsFor(side_));
    const std::string which = "photos: the kept square of " + file.string() + " (" + entry.string() + ")";
    if (kept.outcome == KeptPixelsRead::Outcome::Outdated) {
        log_.debug(which + " is " + kept.problem + "; the photo is read again");
        return std::nullopt;
    }
    std::string damage = kept.problem;
    std::optional<RgbaImage> square;
    if (kept.outcome == KeptPixelsRead::Outcome::Read) square = squareOf(kept, from, damage);
    if (!damage.empty()) log_.write(which + " is damaged (" + damage + "); the photo is read again");
    return square;
}

void PhotoSquareCache::use(const fs::path& file) {
    // The identity is taken afresh from the file; one that can no longer be looked at adds nothing
    // to used_.
    if (std::string name = entryOf(file); !name.empty()) used_.insert(std::move(name));
}

void PhotoSquareCache::keep(const fs::path& file, const RgbaImage& square) {
    if (!writable_) return;
    const std::string from = madeFrom(file);
    if (from.empty()) return;
    const std::vector<std::uint8_t> bytes = encodeKeptPixels({from, {{squareKey, square}}});
    const std::string name = PhotoCache::entryName(from, extension);
    try {
        if (const std::error_code ec = PhotoCache::prepare(shelf_))
            throw fs::filesystem_error("cannot make the folder", shelf_, ec);
        writeWholeFile(shelf_ / name, bytes);
        // Reached only when the write did not throw, so used_ gets no name for a failed one.
        used_.insert(name);
    } catch (const fs::filesystem_error& e) {
        // Later calls return at the top, which keeps this to one log line a run.
        writable_ = false;
        log_.write("photos: the photos folder cannot be written (" + e.code().message() + ", " +
                   e.path1().string() +
                   "): their squares and the voices of their names are made anew "
                   "at each start");
    }
}

void PhotoSquareCache::removeOthers() {
    std::error_code ec;
    if (!fs::is_directory(shelf_, ec)) return;
    PhotoCache::removeOthers(shelf_, extension, used_);
}

} // namespace pap
