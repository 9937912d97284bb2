#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace pap {

namespace {

void toStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

Log::Log(Log&& other) noexcept
    : lines_(std::move(other.lines_)), taken_(other.taken_), echo_(other.echo_.load()),
      verbose_(other.verbose_.load()) {}

void Log::keep(const std::string& line, bool echo) {
    const std::lock_guard lock(mutex_);
    if (lines_.size() >= maxKept) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(droppedAtOnce));
        taken_ = taken_ > droppedAtOnce ? taken_ - droppedAtOnce : 0;
    }
    lines_.push_back(line);
    if (echo) toStderr(line); // under the lock: lines from two threads never interleave
}

void Log::write(const std::string& line) {
    keep(line, echo_);
}

void Log::debug(const std::string& line) {
    keep(line, echo_ && verbose_);
}

std::vector<std::string> Log::lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> Log::takeNew() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> fresh(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool Log::contains(const std::string& line) const {
    const std::lock_guard lock(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

} // namespace pap
