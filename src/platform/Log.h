#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pap {

// The debug log: plain lines, kept for whoever reads them back (tests, the
// console's log command). Warnings and errors also go to standard error unless
// told otherwise; the game's own debug lines (card indexes, card counts, pages)
// only when verbose, so that a player's terminal stays quiet.
class Log {
public:
    // A warning or an error.
    void write(const std::string& line);
    // A debug line of the game.
    void debug(const std::string& line);
    void setEchoToStderr(bool echo) { echo_ = echo; }
    void setVerbose(bool verbose) { verbose_ = verbose; }

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines written since the previous call.
    std::vector<std::string> takeNew();
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool echo_ = true;
    bool verbose_ = false;
};

} // namespace pap
