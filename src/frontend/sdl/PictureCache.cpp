/*
 * Keeps the pixels made during one start so that the next can reuse them. The constructor takes in
 * a file's pictures only when its identity matches; take() then answers from them or calls the
 * maker, and notes the order of first use. save() turns that order into the new file and empties
 * the cache, so it belongs after the last take() that should profit from it. Problems with the
 * file cost only the reuse, as the pictures are then made again.
 */
#include "frontend/sdl/PictureCache.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pap {

namespace {

// The first limit is 48 MiB, four times the 12 MiB of pixels that save() writes at most. The side
// limit also decides in keepable() what may be stored, so that writing and reading agree.
constexpr KeptPixelsLimits limits{4 * PictureCache::budgetBytes, 16384};

// Only what the file can hold and be read back with is kept: anything else
// would make the whole file unreadable, start after start.
bool keepable(const std::string& key, const RgbaImage& image) {
    return !image.empty() && key.size() <= KeptPixels::mostKeyBytes &&
           static_cast<std::uint32_t>(std::max(image.width, image.height)) <= limits.mostSide;
}

} // namespace

PictureCache::PictureCache(std::filesystem::path file, Contents contents, std::string identity, Log& log)
    : file_(std::move(file)), identity_(std::move(identity)), log_(log) {
    using Outcome = KeptPixelsRead::Outcome;
    if (contents.outcome == Outcome::Damaged) {
        log_.write("picture cache " + file_.string() + ": " + contents.problem +
                   "; it is ignored and made again");
        return;
    }
    if (contents.outcome == Outcome::Outdated) {
        log_.debug("picture cache " + file_.string() + ": " + contents.problem + "; made again");
        return;
    }
    if (contents.identity != identity_) return; // made by another program or fonts: an update, not a fault
    for (auto& [key, image] : contents.pictures) {
        entries_.emplace(key, Entry{std::move(image), 0});
        // The key is moved only after the line above has copied it into the map; the other way
        // round the map would get a moved-from key.
        fileOrder_.push_back(std::move(key));
    }
}

// The path is passed on as a copy, not moved: the order in which arguments are evaluated is not
// fixed, and read() needs it intact.
PictureCache::PictureCache(std::filesystem::path file, std::string identity, Log& log)
    : PictureCache(file, read(file), std::move(identity), log) {}

std::string PictureCache::fileIdentity(const std::filesystem::path& file) {
    struct stat st {};
    // A missing file still gives a text, so its later appearance changes the identity as well.
    if (::stat(file.c_str(), &st) != 0) return file.string() + " none";
    return file.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

std::string PictureCache::programIdentity() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be resolved, the link's own path is used; stat() follows it to the
    // program.
    return fileIdentity(ec ? std::filesystem::path("/proc/self/exe") : self);
}

PictureCache::Contents PictureCache::read(const std::filesystem::path& file) {
    KeptPixelsRead kept = readKeptPixels(file, limits);
    return {kept.outcome, std::move(kept.contents.identity), std::move(kept.contents.pictures),
            std::move(kept.problem)};
}

RgbaImage PictureCache::take(const std::string& key, const std::function<RgbaImage()>& make) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Only the first use sets the number, so a picture used first, third and ninth keeps its
        // first place.
        if (it->second.usedAt == 0) it->second.usedAt = ++uses_;
        ++hits_;
        return it->second.image;
    }
    RgbaImage image = make();
    // The caller gets its picture in any case; one that is not stored is made again at the next
    // request and does not count in made_.
    if (!recording_ || !keepable(key, image)) return image;
    ++made_;
    entries_.emplace(key, Entry{image, ++uses_});
    return image;
}

void PictureCache::save() {
    std::vector<std::pair<std::uint64_t, const std::string*>> used;
    // The pointers to the keys stay valid because nothing is added to or removed from the map
    // until the end of save().
    for (const auto& [key, entry] : entries_)
        if (entry.usedAt) used.emplace_back(entry.usedAt, &key);
    // Each first use has its own number, so the pointers in the pairs never decide the order.
    std::sort(used.begin(), used.end());
    std::vector<const std::string*> order;
    for (const auto& u : used) order.push_back(u.second);
    for (const std::string& key : fileOrder_)
        if (entries_.at(key).usedAt == 0) order.push_back(&key);

    // When nothing new was stored, the file on disk stays as it is, even if some of its pictures
    // went unused.
    if (made_ > 0) {
        KeptPixels kept{identity_, {}};
        std::size_t pixelBytes = 0;
        for (const std::string* key : order) {
            RgbaImage& image = entries_.at(*key).image;
            pixelBytes += image.pixels.size();
            // The first picture that would exceed the budget ends the list, even if a later one
            // would fit: of 5, 4, 4 and 1 MiB the first two are written, as the third would bring
            // the sum to 13 of 12.
            if (pixelBytes > budgetBytes) break;
            kept.pictures.emplace_back(*key, std::move(image));
        }
        const std::vector<std::uint8_t> out = encodeKeptPixels(kept);

        // Written aside and moved over the old one, so that another start never reads half a file.
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        // The process id keeps two programs that save at once from writing into the same side
        // file.
        const auto aside = std::filesystem::path(file_.string() + ".new-" + std::to_string(::getpid()));
        std::ofstream f(aside, std::ios::binary | std::ios::trunc);
        // The stream is closed before the last check because buffered bytes may reach the disk
        // only then, and a full disk would show up no earlier.
        const bool written =
            f &&
            f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size())) &&
            (f.close(), !f.fail());
        if (written) std::filesystem::rename(aside, file_, ec);
        if (!written || ec) {
            // The reason is taken before the side file is removed, since remove() overwrites ec
            // and may change errno.
            const std::string why = written ? ec.message() : std::strerror(errno);
            std::filesystem::remove(aside, ec);
            log_.write("picture cache " + file_.string() + " cannot be written: " + why +
                       "; the next start draws its pictures anew");
        }
    }
    // Pictures written above were moved out of their entries, so the entries must go before take()
    // could return an emptied image.
    entries_.clear();
    fileOrder_.clear();
}

} // namespace pap
