#pragma once

#include "media/KeptPixels.h"
#include "media/RgbaImage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pap {

class Log;

// The pixels the window's first frame was drawn from (composed tiles, texts, the
// icon), kept in a file of the user's cache folder so that the next start copies
// them instead of decoding emoji and composing tiles again. The file names the
// identity it was made under (the program, the fonts and the libraries that draw
// them): under another one it is ignored and made again, and so is one that is
// damaged or cut short, or kept by an earlier version; it is never trusted
// without its checksum. The file is kept pixels (media/KeptPixels).
class PictureCache {
public:
    // What a cache file holds, read on any thread; its pictures are used only
    // by a cache of the same identity.
    struct Contents {
        KeptPixelsRead::Outcome outcome = KeptPixelsRead::Outcome::None;
        std::string identity;
        std::vector<std::pair<std::string, RgbaImage>> pictures;
        std::string problem; // why the file cannot be used (damaged or outdated); empty when it can
    };
    static Contents read(const std::filesystem::path& file);

    // The cache of what was read from file; a missing, foreign or outdated
    // file leaves it empty, a damaged one too, with a warning in the log.
    PictureCache(std::filesystem::path file, Contents contents, std::string identity, Log& log);
    // Reads the file now.
    PictureCache(std::filesystem::path file, std::string identity, Log& log);

    // The pixels kept under key, or else what make gives, which is kept for the
    // next start while the first frame is being drawn. An empty image is never
    // kept, nor one the file cannot hold (too long a key, too large a side).
    RgbaImage take(const std::string& key, const std::function<RgbaImage()>& make);
    // The first frame is drawn: what is made from now on is not kept.
    void stopRecording() { recording_ = false; }

    // Writes the file when this start made something it lacked: what the first
    // frame used first, then what earlier starts kept, up to a budget of bytes.
    // A failure goes to the log. Lets go of the pixels either way.
    void save();

    std::size_t hits() const { return hits_; }
    std::size_t made() const { return made_; }
    std::size_t size() const { return entries_.size(); }
    const std::filesystem::path& file() const { return file_; }

    // What tells a file's contents apart: its path, size and time of change
    // ("none" when it cannot be read).
    static std::string fileIdentity(const std::filesystem::path& file);
    // The running program's own file, whose every build may draw differently.
    static std::string programIdentity();

    // The most bytes of pixels the file keeps.
    static constexpr std::size_t budgetBytes = 12u << 20;

private:
    struct Entry {
        RgbaImage image;
        std::uint64_t usedAt = 0; // the order of first use in this start, from 1; 0: unused
    };

    std::filesystem::path file_;
    std::string identity_;
    Log& log_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> fileOrder_; // the keys as the file listed them
    std::uint64_t uses_ = 0;
    std::size_t hits_ = 0;
    std::size_t made_ = 0;
    bool recording_ = true;
};

} // namespace pap
