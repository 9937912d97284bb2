#include "platform/linux/PhotoSquareCache.h"

#include "platform/Log.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/WholeFile.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

namespace pap {

namespace {

namespace fs = std::filesystem;

constexpr char magic[8] = {'P', 'A', 'P', 'S', 'Q', 'R', '1', '\n'};
const std::string extension = ".square";

// The fixed part of an entry, before what it was made from and the pixels.
struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
    std::uint32_t madeFromBytes;
};

// A quick checksum of the pixels, a multiply and a shift per eight bytes: it
// is there to catch a damaged file, and is read at every start.
std::uint64_t checksumOf(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 0x9e3779b97f4a7c15u ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdu;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3u;
    return h;
}

// The square of an entry, or why the entry is damaged; passed over (no square
// and no reason) when it was made from another photo.
std::optional<RgbaImage> readEntry(const fs::path& entry, const std::string& madeFrom, int side,
                                   std::string& damage) {
    std::ifstream in(entry, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, magic, sizeof magic) != 0) {
        damage = "not a kept square";
        return std::nullopt;
    }
    if (header.madeFromBytes != madeFrom.size()) return std::nullopt;
    std::string from(madeFrom.size(), '\0');
    if (!in.read(from.data(), static_cast<std::streamsize>(from.size())) || from != madeFrom)
        return std::nullopt;
    if (header.width == 0 || header.height == 0 || header.width > static_cast<std::uint32_t>(side) ||
        header.height > static_cast<std::uint32_t>(side)) {
        damage =
            "a square of " + std::to_string(header.width) + "x" + std::to_string(header.height) + " pixels";
        return std::nullopt;
    }
    RgbaImage square;
    square.width = static_cast<int>(header.width);
    square.height = static_cast<int>(header.height);
    square.pixels.resize(std::size_t{header.width} * header.height * 4);
    if (!in.read(reinterpret_cast<char*>(square.pixels.data()),
                 static_cast<std::streamsize>(square.pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        damage = "its length is wrong";
        return std::nullopt;
    }
    if (checksumOf(square.pixels) != header.checksum) {
        damage = "its pixels do not match their checksum";
        return std::nullopt;
    }
    return square;
}

} // namespace

PhotoSquareCache::PhotoSquareCache(const fs::path& photosFolder, int side, Log& log)
    : shelf_(PhotoCache(photosFolder).shelf("squares")), side_(side), log_(log) {}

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
    if (!fs::is_regular_file(entry, ec)) return std::nullopt;
    std::string damage;
    std::optional<RgbaImage> square = readEntry(entry, from, side_, damage);
    if (!damage.empty())
        log_.write("photos: the kept square of " + file.string() + " (" + entry.string() + ") is damaged (" +
                   damage + "); the photo is read again");
    return square;
}

void PhotoSquareCache::use(const fs::path& file) {
    if (std::string name = entryOf(file); !name.empty()) used_.insert(std::move(name));
}

void PhotoSquareCache::keep(const fs::path& file, const RgbaImage& square) {
    if (!writable_) return;
    const std::string from = madeFrom(file);
    if (from.empty()) return;
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.width = static_cast<std::uint32_t>(square.width);
    header.height = static_cast<std::uint32_t>(square.height);
    header.checksum = checksumOf(square.pixels);
    header.madeFromBytes = static_cast<std::uint32_t>(from.size());
    std::vector<std::uint8_t> bytes(sizeof header + from.size() + square.pixels.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, from.data(), from.size());
    std::memcpy(bytes.data() + sizeof header + from.size(), square.pixels.data(), square.pixels.size());
    const std::string name = PhotoCache::entryName(from, extension);
    try {
        if (const std::error_code ec = PhotoCache::prepare(shelf_))
            throw fs::filesystem_error("cannot make the folder", shelf_, ec);
        writeWholeFile(shelf_ / name, bytes);
        used_.insert(name);
    } catch (const fs::filesystem_error& e) {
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
