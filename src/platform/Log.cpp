#include "platform/Log.h"

#include "platform/PrintableText.h"

#include <algorithm>
#include <cstdio>

namespace pap {

namespace {

void toStderr(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

// The mutex cannot move, so the new log gets its own, and other is read without locking.
Log::Log(Log&& other) noexcept
    : written_(std::move(other.written_)), lines_(std::move(other.lines_)), taken_(other.taken_),
      echo_(other.echo_.load()), verbose_(other.verbose_.load()) {}

void Log::keep(const std::string& text, bool echo) {
    // Lines name files and photos the player chose: each stays one line of text.
    const std::string line = printable(text);
    const std::lock_guard lock(mutex_);
    // Unread lines are held to the same bound as those kept.
    if (written_.size() >= maxKept)
        written_.erase(written_.begin(), written_.begin() + static_cast<long>(droppedAtOnce));
    written_.push_back(line);
    if (echo) toStderr(line); // under the lock: lines from two threads never interleave
}

void Log::gather() const {
    std::vector<std::string> fresh;
    {
        const std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: writers need not wait while lines are trimmed and moved.
        fresh.swap(written_);
    }
    for (std::string& line : fresh) {
        if (lines_.size() >= maxKept) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(droppedAtOnce));
            // taken_ is an index into lines_, so it shifts with the erased front: 900 becomes 650,
            // and 100 becomes 0.
            taken_ = taken_ > droppedAtOnce ? taken_ - droppedAtOnce : 0;
        }
        lines_.push_back(std::move(line));
    }
}

void Log::write(const std::string& line) {
    keep(line, echo_);
}

void Log::debug(const std::string& line) {
    keep(line, echo_ && verbose_);
}

const std::vector<std::string>& Log::lines() const {
    gather();
    return lines_;
}

std::vector<std::string> Log::takeNew() {
    gather();
    std::vector<std::string> fresh(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool Log::contains(const std::string& line) const {
    gather();
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

} // namespace pap
