#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pap {

// The debug log: plain lines, to standard error unless told otherwise, and kept
// for whoever reads them back (tests, the console's log command).
//
// Only the latest lines are kept: normal play writes a line per level start and
// a few on faults, so a thousand lines reach back hours, while a fault that
// writes every frame no longer grows the game's memory without end (at most
// about 100 KB of lines). Standard error still gets every line.
class Log {
public:
    static constexpr std::size_t maxKept = 1000;
    // Once full, the oldest quarter goes at once, so a write costs no more than a
    // copy of the line on average.
    static constexpr std::size_t droppedAtOnce = maxKept / 4;

    void write(const std::string& line);
    void setEchoToStderr(bool echo) { echo_ = echo; }

    // The lines kept, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines written since the previous call, of those still kept.
    std::vector<std::string> takeNew();
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool echo_ = true;
};

} // namespace pap
