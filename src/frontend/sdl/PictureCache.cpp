/*
 * Keeps finished images by key between runs of the program in one checksummed file. The file is
 * read into Contents, checked in full by parse, and taken over by the constructor only when its
 * identity matches. From then on take answers from these entries or makes the image and records
 * it, numbering the entries by first use. At the end save writes the entries back in that order,
 * if anything new was recorded, and empties the cache. The layout save writes and the one parse
 * reads must change together.
 */
#include "frontend/sdl/PictureCache.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pap {

namespace {

// The file: the magic, a word that tells the byte order, the identity, the
// entries (key, width, height, pixels), and a checksum of all that comes before it.
constexpr char magic[8] = {'P', 'A', 'P', 'P', 'I', 'X', '0', '1'};
constexpr std::uint32_t byteOrder = 0x01020304;
// The budget counts pixels only, with keys and sizes on top, so a file may be four times as large,
// 48 MiB. Anything beyond that is refused before memory is set aside for it.
constexpr std::size_t mostFileBytes = 4 * PictureCache::budgetBytes;
constexpr std::uint32_t mostSide = 16384;
constexpr std::uint32_t mostKeyBytes = 4096;

// A checksum of eight bytes a step: enough to find a damaged file, fast
// enough not to be seen at start-up.
std::uint64_t checksum(const std::uint8_t* data, std::size_t size) {
    // The size is part of the start value, so data of different lengths start from different
    // values.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    // The bytes that do not fill a word go in one by one: of 20 bytes, two words are taken above
    // and four bytes here.
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h ^ (h >> 32);
}

// Reads the file's fields in order, refusing to read past its end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool bytes(void* out, std::size_t n) {
        // at_ never passes size_, so the subtraction cannot wrap. Written as at_ + n > size_, a
        // huge n could overflow and pass the test.
        if (n > size_ - at_) return false;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool word(std::uint32_t& out) { return bytes(&out, sizeof out); }
    bool text(std::string& out, std::uint32_t most) {
        std::uint32_t n = 0;
        // The length comes from the file, so it is held against both the caller's limit and the
        // bytes left before the string is made.
        if (!word(n) || n > most || n > size_ - at_) return false;
        out.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putBytes(out, &v, sizeof v);
}
void putText(std::vector<std::uint8_t>& out, const std::string& s) {
    putWord(out, static_cast<std::uint32_t>(s.size()));
    putBytes(out, s.data(), s.size());
}

} // namespace

PictureCache::PictureCache(std::filesystem::path file, Contents contents, std::string identity, Log& log)
    : file_(std::move(file)), identity_(std::move(identity)), log_(log) {
    if (!contents.problem.empty()) {
        log_.write("picture cache " + file_.string() + ": " + contents.problem +
                   "; it is ignored and made again");
        return;
    }
    // A missing file also ends here, without a line in the log: read gives it no problem and no
    // pictures.
    if (contents.identity != identity_) return; // made by another program or fonts: an update, not a fault
    for (auto& [key, image] : contents.pictures) {
        // The key is copied into the map first and moved into the list after; the other way round
        // the map would get an emptied key. The 0 marks the entry as not used yet in this run.
        entries_.emplace(key, Entry{std::move(image), 0});
        fileOrder_.push_back(std::move(key));
    }
}

PictureCache::PictureCache(std::filesystem::path file, std::string identity, Log& log)
    : PictureCache(file, read(file), std::move(identity), log) {}

std::string PictureCache::fileIdentity(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return file.string() + " none";
    // A file of 1200 bytes changed at second 10 and nanosecond 5 gives its path followed by "1200
    // 10.5". The nanoseconds are not padded: the text is only compared, never read back as a
    // number.
    return file.string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

std::string PictureCache::programIdentity() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The link's target puts the program's real path into the identity. If the link cannot be
    // read, its own path stands in, and stat follows it.
    return fileIdentity(ec ? std::filesystem::path("/proc/self/exe") : self);
}

namespace {

// The file's pictures in contents, or a problem; contents may hold some
// pictures either way.
bool parse(const std::vector<std::uint8_t>& bytes, PictureCache::Contents& contents) {
    std::string& problem = contents.problem;
    // The shortest file let through has 20 bytes: magic, byte order word and checksum. This keeps
    // the subtraction below from wrapping.
    if (bytes.size() < sizeof magic + 4 + 8 || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        problem = "not a picture cache of this game";
        return false;
    }
    const std::size_t body = bytes.size() - 8;
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body, 8);
    if (sum != checksum(bytes.data(), body)) {
        problem = "damaged or cut short (its checksum does not match)";
        return false;
    }
    Reader r(bytes.data() + sizeof magic, body - sizeof magic);
    std::uint32_t order = 0, count = 0;
    if (!r.word(order) || order != byteOrder) {
        problem = "written with another byte order";
        return false;
    }
    if (!r.text(contents.identity, mostKeyBytes * 4) || !r.word(count)) {
        problem = "its header is cut short";
        return false;
    }
    std::unordered_map<std::string, int> keys;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::uint32_t width = 0, height = 0;
        if (!r.text(key, mostKeyBytes) || !r.word(width) || !r.word(height) || width == 0 || height == 0 ||
            width > mostSide || height > mostSide) {
            problem = "picture " + std::to_string(i) + " has no usable key or size";
            return false;
        }
        RgbaImage image;
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        // With both sides at most 16384 this is at most 1 GiB, which fits std::size_t even at 32
        // bits. It is compared with the bytes left before the resize, so a wrong size cannot ask
        // for memory the file does not fill.
        const std::size_t n = std::size_t{width} * height * 4;
        if (n > r.left()) {
            problem = "picture " + std::to_string(i) + " is cut short";
            return false;
        }
        image.pixels.resize(n);
        r.bytes(image.pixels.data(), n);
        // A key listed twice would get one entry but two places in fileOrder_, and save would then
        // write it twice.
        if (!keys.emplace(key, 0).second) {
            problem = "the key of picture " + std::to_string(i) + " is there twice";
            return false;
        }
        contents.pictures.emplace_back(std::move(key), std::move(image));
    }
    if (r.left() != 0) {
        problem = "more bytes than its pictures";
        return false;
    }
    return true;
}

} // namespace

PictureCache::Contents PictureCache::read(const std::filesystem::path& file) {
    Contents contents;
    std::ifstream in(file, std::ios::binary);
    if (!in) return contents; // none yet: the first start, or the cache was cleared
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<std::uint8_t> bytes;
    if (size < 0 || static_cast<std::uint64_t>(size) > mostFileBytes) {
        contents.problem = "larger than a picture cache can be";
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
            contents.problem = "cannot be read to its end";
    }
    if (contents.problem.empty() && parse(bytes, contents)) return contents;
    // parse may have stored pictures before it met the problem, so they are dropped together with
    // the identity; only the reason is left.
    contents.pictures.clear();
    contents.identity.clear();
    return contents;
}

// Gives back a copy, so the caller's image does not depend on the entry, which save removes. make
// runs only when the key is missing. After stopRecording, entries already there are still found,
// but new images are neither kept nor counted.
RgbaImage PictureCache::take(const std::string& key, const std::function<RgbaImage()>& make) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Only the first use sets the number, so that save can repeat the order in which the
        // images were first needed.
        if (it->second.usedAt == 0) it->second.usedAt = ++uses_;
        ++hits_;
        return it->second.image;
    }
    RgbaImage image = make();
    if (!recording_ || image.empty()) return image;
    ++made_;
    entries_.emplace(key, Entry{image, ++uses_});
    return image;
}

void PictureCache::save() {
    // These lists point at keys inside entries_ and fileOrder_, so neither may change until the
    // file is written. No two entries share a number, so the sort never has to compare pointers.
    std::vector<std::pair<std::uint64_t, const std::string*>> used;
    for (const auto& [key, entry] : entries_)
        if (entry.usedAt) used.emplace_back(entry.usedAt, &key);
    std::sort(used.begin(), used.end());
    std::vector<const std::string*> order;
    for (const auto& u : used) order.push_back(u.second);
    for (const std::string& key : fileOrder_)
        if (entries_.at(key).usedAt == 0) order.push_back(&key);

    if (made_ > 0) {
        std::vector<std::uint8_t> out;
        putBytes(out, magic, sizeof magic);
        putWord(out, byteOrder);
        putText(out, identity_);
        const std::size_t countAt = out.size();
        // The count is not known until the budget has been applied, so a zero holds its place and
        // is overwritten after the loop, before the checksum is taken.
        putWord(out, 0);
        std::uint32_t count = 0;
        std::size_t pixelBytes = 0;
        for (const std::string* key : order) {
            const RgbaImage& image = entries_.at(*key).image;
            pixelBytes += image.pixels.size();
            // The first picture that would go over the budget ends the list; smaller ones after it
            // are not tried. With 11 MiB written, a picture of 2 MiB stops it.
            if (pixelBytes > budgetBytes) break;
            putText(out, *key);
            putWord(out, static_cast<std::uint32_t>(image.width));
            putWord(out, static_cast<std::uint32_t>(image.height));
            putBytes(out, image.pixels.data(), image.pixels.size());
            ++count;
        }
        std::memcpy(out.data() + countAt, &count, sizeof count);
        const std::uint64_t sum = checksum(out.data(), out.size());
        putBytes(out, &sum, sizeof sum);

        // Written aside and moved over the old one, so that another start never reads half a file.
        std::error_code ec;
        // An error here is not looked at: without the folder, opening the file below fails and is
        // reported there.
        std::filesystem::create_directories(file_.parent_path(), ec);
        // The process number keeps two running copies from writing the same file. It lies in the
        // same folder as the real one, so the rename stays within one file system and replaces the
        // old file in one step.
        const auto aside = std::filesystem::path(file_.string() + ".new-" + std::to_string(::getpid()));
        std::ofstream f(aside, std::ios::binary | std::ios::trunc);
        // The close is part of the test because buffered bytes may fail to reach the disk only
        // then. The old file is replaced only when all of it succeeded.
        const bool written =
            f &&
            f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size())) &&
            (f.close(), !f.fail());
        if (written) std::filesystem::rename(aside, file_, ec);
        if (!written || ec) {
            const std::string why = written ? ec.message() : std::strerror(errno);
            std::filesystem::remove(aside, ec);
            log_.write("picture cache " + file_.string() + " cannot be written: " + why +
                       "; the next start draws its pictures anew");
        }
    }
    entries_.clear();
    fileOrder_.clear();
}

} // namespace pap
