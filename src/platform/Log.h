#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pap {

// The debug log: plain lines, to standard error unless told otherwise, and kept
// for whoever reads them back (tests, the console's log command).
class Log {
public:
    void write(const std::string& line);
    void setEchoToStderr(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines written since the previous call.
    std::vector<std::string> takeNew();
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    bool echo_ = true;
};

} // namespace pap
