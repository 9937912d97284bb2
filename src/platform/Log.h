#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pap {

// The debug log: plain lines (a name's control characters escaped, see
// PrintableText), kept for whoever reads them back (tests, the
// console's log command). Warnings and errors also go to standard error unless
// told otherwise; the game's own debug lines (card indexes, card counts, pages)
// only when verbose, so that a player's terminal stays quiet.
//
// Only the latest lines are kept: normal play writes a line per level start and
// a few on faults, so a thousand lines reach back hours, while a fault that
// writes every frame no longer grows the game's memory without end (at most
// about 100 KB of lines). Standard error still gets every line it is meant to.
class Log {
public:
    static constexpr std::size_t maxKept = 1000;
    // Once full, the oldest quarter goes at once, so a write costs no more than a
    // copy of the line on average.
    static constexpr std::size_t droppedAtOnce = maxKept / 4;

    Log() = default;
    // A log made and set up before any thread writes to it may be handed on.
    Log(Log&& other) noexcept;
    Log& operator=(Log&&) = delete;

    // A warning or an error.
    void write(const std::string& line);
    // A debug line of the game.
    void debug(const std::string& line);
    void setEchoToStderr(bool echo) { echo_ = echo; }
    void setVerbose(bool verbose) { verbose_ = verbose; }

    // The lines kept, oldest first (valid until the next read).
    const std::vector<std::string>& lines() const;
    // The lines written since the previous call, of those still kept.
    std::vector<std::string> takeNew();
    bool contains(const std::string& line) const;

private:
    void keep(const std::string& line, bool toStderr);
    // Takes the lines written since into lines_; only the reading thread does.
    void gather() const;

    mutable std::mutex mutex_;                 // guards written_
    mutable std::vector<std::string> written_; // lines not read yet
    mutable std::vector<std::string> lines_;
    mutable std::size_t taken_ = 0;
    std::atomic<bool> echo_ = true;
    std::atomic<bool> verbose_ = false;
};

} // namespace pap
