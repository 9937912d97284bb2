#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pap {

// Progress that a run could not write to its store by quit, kept in a small
// text file until a later start can write it. The first line names the format;
// each further line is "value key", the key percent-escaped, so that any
// picture's name stays one line.
class PendingProgress {
public:
    explicit PendingProgress(std::filesystem::path file) : file_(std::move(file)) {}

    // Beside the store: progress.sqlite3.pending.
    static std::filesystem::path besideStore(const std::filesystem::path& store);

    const std::filesystem::path& file() const { return file_; }
    bool exists() const;

    struct Contents {
        std::map<std::string, int> values;
        std::string problem; // empty when the file was read whole
    };
    // A file that is missing holds nothing; a bad one names its fault and line.
    Contents read() const;
    // Replaces the file with values, never half: written beside it, synced,
    // then renamed over it.
    bool write(const std::map<std::string, int>& values, std::string& error) const;
    bool remove(std::string& error) const;

    static std::string encode(const std::map<std::string, int>& values);
    static Contents decode(std::string_view text);

private:
    std::filesystem::path file_;
};

} // namespace pap
