#include "platform/linux/PhotoCache.h"

#include "platform/linux/WholeFile.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace pap {

namespace fs = std::filesystem;

std::error_code PhotoCache::prepare(const fs::path& shelf) {
    std::error_code ec;
    fs::create_directories(shelf, ec);
    return ec;
}

std::string PhotoCache::entryName(std::string_view madeFrom, const std::string& extension) {
    // 64-bit FNV-1a: among a family's few hundred entries two alike are out of
    // reach, and each entry holds what it was made from besides, to be checked.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : madeFrom) hash = (hash ^ c) * 0x100000001b3u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex + extension;
}

void PhotoCache::removeOthers(const fs::path& shelf, const std::string& extension,
                              const std::set<std::string>& kept) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ec;
    for (fs::directory_iterator it(shelf, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        std::error_code ignored;
        const bool stale = file.extension() == extension && !kept.contains(file.filename().string());
        const bool leftOver = isPartialFile(file) && fs::last_write_time(file, ignored) < longAgo;
        if (stale || leftOver) fs::remove(file, ignored);
    }
}

} // namespace pap
