/*
 * Packs keyed pictures into one block of bytes and reads such a block back from memory or from a
 * file. readKeptPixels judges the first bytes and the file's size, then hands everything to
 * decodeKeptPixels, which walks the fields in order through a Fields cursor and compares the
 * checksum last. encodeKeptPixels writes the same fields that readPictures and decodeKeptPixels
 * read, so a change to a field's order or width has to be made on both sides. Content that fails a
 * check comes back as an outcome with a text.
 */
#include "media/KeptPixels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace pap {

namespace {

using Bytes = std::span<const std::uint8_t>;
using Outcome = KeptPixelsRead::Outcome;
using ReadResult = KeptPixelsRead;

constexpr std::size_t magicBytes = 8;
constexpr std::string_view magic{"PAPKEPT1", magicBytes};
// The same files written by other versions of this format.
constexpr std::string_view family{"PAPKEPT"};
// What earlier versions of the game kept in the same places, each in a format of its own.
constexpr std::array<std::pair<std::string_view, const char*>, 2> earlierFormats{{
    {{"PAPPIX01", magicBytes}, "the window's pictures of an earlier version"},
    {{"PAPSQR1\n", magicBytes}, "a photo's square of an earlier version"},
}};
constexpr std::uint32_t mostIdentityBytes = KeptPixels::mostIdentityBytes;
constexpr std::uint32_t mostKeyBytes = KeptPixels::mostKeyBytes;
// Whatever a cache allows, a side stays well within an int.
constexpr std::uint32_t largestSide = 1u << 16;
constexpr std::size_t checksumBytes = 8;

// Returns empty contents on purpose: pictures already parsed when a later check fails are dropped,
// so a caller does not see half a file.
ReadResult damaged(std::string problem) {
    return {Outcome::Damaged, {}, std::move(problem)};
}

// What the first bytes say the file is: ours (nothing), or another file.
std::optional<ReadResult> foreignKind(Bytes bytes) {
    // The head is at most eight bytes and may be shorter, or empty, when the file is.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), magicBytes));
    if (head == magic) return std::nullopt;
    for (const auto& [earlier, what] : earlierFormats)
        if (head == earlier) return ReadResult{Outcome::Outdated, {}, what};
    // Reached only when the eighth byte is not ours: "PAPKEPT2" would be outdated, while "PAPKEPT"
    // alone has seven bytes and falls through to the next test.
    if (head.size() == magicBytes && head.starts_with(family))
        return ReadResult{Outcome::Outdated, {}, "kept pixels of another version"};
    // An empty file lands here as well, since every text starts with the empty one.
    if (head.size() < magicBytes && magic.starts_with(head)) return damaged("cut short in its header");
    return damaged("not a file of kept pixels");
}

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}
// Shifts give the same bytes on a machine of either byte order: 0x01020304 is written as 04 03 02
// 01.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putText(std::vector<std::uint8_t>& out, const std::string& s) {
    putWord(out, static_cast<std::uint32_t>(s.size()));
    putBytes(out, s.data(), s.size());
}

// The caller makes sure that b holds count bytes and that count is at most 8.
std::uint64_t littleEndian(Bytes b, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < count; ++i) v |= std::uint64_t{b[i]} << (8 * i);
    return v;
}

// Reads the fields in order, never past the end.
class Fields {
public:
    // The cursor at_ never passes the end of the bytes as long as take is asked for no more than
    // left(); left() relies on this, as its subtraction would wrap round otherwise.
    explicit Fields(Bytes bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    bool word(std::uint32_t& out) {
        if (left() < 4) return false;
        out = static_cast<std::uint32_t>(littleEndian(bytes_.subspan(at_), 4));
        at_ += 4;
        return true;
    }
    // A length and its bytes; false when either is not there.
    bool text(std::string& out, std::uint32_t& length) {
        if (!word(length) || length > left()) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }
    // Does no check of its own: n must be at most left(), because a subspan past the end is
    // undefined.
    Bytes take(std::size_t n) {
        const Bytes out = bytes_.subspan(at_, n);
        at_ += n;
        return out;
    }

private:
    Bytes bytes_;
    std::size_t at_ = 0;
};

std::string sizeText(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Picture i of the file, or why it cannot be one.
std::string readPicture(Fields& fields, std::uint32_t i, const KeptPixelsLimits& limits,
                        std::pair<std::string, RgbaImage>& picture) {
    const std::string which = "picture " + std::to_string(i);
    std::uint32_t keyBytes = 0, width = 0, height = 0;
    if (!fields.text(picture.first, keyBytes) || !fields.word(width) || !fields.word(height))
        return which + " is cut short in its key or size";
    if (keyBytes > mostKeyBytes) return which + " has a key of " + std::to_string(keyBytes) + " bytes";
    const std::uint32_t mostSide = std::min(limits.mostSide, largestSide);
    if (width == 0 || height == 0 || width > mostSide || height > mostSide)
        return which + " is " + sizeText(width, height) + ", not 1 to " + std::to_string(mostSide) +
               " a side";
    // Counted in pixels first: no side can make the count wrap round.
    if (std::uint64_t{width} * height > fields.left() / 4) return which + " is cut short in its pixels";
    // The test above makes this take fit. A picture of 2 x 3 pixels needs 24 bytes; with 23 left,
    // 23 / 4 gives 5, less than the 6 pixels, and it is refused.
    const Bytes pixels = fields.take(std::size_t{width} * height * 4);
    picture.second = {static_cast<int>(width), static_cast<int>(height), {pixels.begin(), pixels.end()}};
    return {};
}

// The pictures after the header, or why they cannot be read.
std::string readPictures(Fields& fields, std::uint32_t count, const KeptPixelsLimits& limits,
                         KeptPixels& contents) {
    std::unordered_set<std::string> keys;
    // No memory is reserved from count, which is still unproven here. A picture takes at least 16
    // bytes (three words and one pixel), so a count too high for the file ends in a problem when
    // the bytes run out.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::pair<std::string, RgbaImage> picture;
        if (std::string problem = readPicture(fields, i, limits, picture); !problem.empty()) return problem;
        if (!keys.insert(picture.first).second)
            return "the key of picture " + std::to_string(i) + " is there twice";
        contents.pictures.push_back(std::move(picture));
    }
    return {};
}

} // namespace

// Each step (exclusive or, multiplying by an odd number, folding in a right shift) can be undone,
// so a difference in one word is never lost on the way. Changing a constant makes files already
// written read as damaged unless the magic changes too.
std::uint64_t keptPixelsChecksum(Bytes bytes) {
    // The length is part of the start value, so zeros of two different lengths do not start alike.
    std::uint64_t h = 0x9e3779b97f4a7c15u ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        h = (h ^ littleEndian(bytes.subspan(i), 8)) * 0xff51afd7ed558ccdu;
        h ^= h >> 29;
    }
    // The tail that fills no whole word goes in byte by byte: 19 bytes are two words and three
    // single bytes.
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3u;
    return h ^ (h >> 32);
}

std::vector<std::uint8_t> encodeKeptPixels(const KeptPixels& kept) {
    // Must add up what is written below. With no identity and no pictures it is 8 + 4 + 4 + 8 = 24
    // bytes; a 2 x 3 picture under a one-letter key adds 4 + 1 + 8 + 24 = 37.
    std::size_t size = magicBytes + 4 + kept.identity.size() + 4 + checksumBytes;
    for (const auto& [key, image] : kept.pictures) size += 4 + key.size() + 8 + image.pixels.size();
    std::vector<std::uint8_t> out;
    out.reserve(size); // written in one piece: megabytes of pixels are never copied twice
    putBytes(out, magic.data(), magic.size());
    putText(out, kept.identity);
    putWord(out, static_cast<std::uint32_t>(kept.pictures.size()));
    // Only the sides are written, not the number of pixel bytes, so each image must hold exactly
    // width x height x 4 of them or the reader takes the next field from the wrong place.
    for (const auto& [key, image] : kept.pictures) {
        putText(out, key);
        putWord(out, static_cast<std::uint32_t>(image.width));
        putWord(out, static_cast<std::uint32_t>(image.height));
        putBytes(out, image.pixels.data(), image.pixels.size());
    }
    // Taken before the checksum's own bytes are added, as the reader also leaves them out.
    const std::uint64_t sum = keptPixelsChecksum(out);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return out;
}

KeptPixelsRead decodeKeptPixels(Bytes bytes, const KeptPixelsLimits& limits) {
    if (std::optional<ReadResult> other = foreignKind(bytes)) return *other;
    // foreignKind lets only a full magic through, so at least eight bytes are there to skip.
    Fields fields(bytes.subspan(magicBytes));
    ReadResult result{Outcome::Read, {}, {}};
    std::uint32_t identityBytes = 0, count = 0;
    if (!fields.text(result.contents.identity, identityBytes) || !fields.word(count))
        return damaged("cut short in its header");
    if (identityBytes > mostIdentityBytes)
        return damaged("its identity is " + std::to_string(identityBytes) + " bytes long");
    if (std::string problem = readPictures(fields, count, limits, result.contents); !problem.empty())
        return damaged(problem);
    // The cursor still counts the checksum among the bytes left, so after the last picture exactly
    // eight must remain. Fewer means that the fields ran into it.
    if (fields.left() < checksumBytes) return damaged("cut short: its checksum is missing");
    if (fields.left() > checksumBytes) return damaged("more bytes than its pictures");
    const std::size_t body = bytes.size() - checksumBytes;
    if (littleEndian(bytes.subspan(body), checksumBytes) != keptPixelsChecksum(bytes.first(body)))
        return damaged("damaged or cut short (its checksum does not match)");
    return result;
}

KeptPixelsRead readKeptPixels(const std::filesystem::path& file, const KeptPixelsLimits& limits) {
    // Cleared so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Saved before exists is called, which may change errno. A file counts as absent only if
        // exists says so without an error of its own; a folder that cannot be searched is reported
        // as damage instead.
        const int cause = errno;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec) return {}; // none yet
        return damaged(std::string("cannot be opened (") + std::strerror(cause ? cause : EIO) + ")");
    }
    // On Linux a directory can be opened for reading, so a successful open does not prove that
    // this is a file.
    if (std::error_code ec; !std::filesystem::is_regular_file(file, ec)) return damaged("not a file");
    // The first bytes tell an earlier format before any size is judged.
    std::vector<std::uint8_t> bytes(magicBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (std::optional<ReadResult> other = foreignKind(bytes)) return *other;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return damaged("cannot be read to its end");
    // Judged before the buffer grows, so an oversized file costs no memory. A limit left at its
    // default of 0 refuses every file that gets this far.
    if (static_cast<std::uint64_t>(size) > limits.mostFileBytes)
        return damaged(std::to_string(size) + " bytes long, more than the " +
                       std::to_string(limits.mostFileBytes) + " it may be");
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return damaged("cannot be read to its end");
    return decodeKeptPixels(bytes, limits);
}

} // namespace pap
