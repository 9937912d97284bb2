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

void Log::keep(const std::string& line) {
    if (lines_.size() >= maxKept) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(droppedAtOnce));
        taken_ = taken_ > droppedAtOnce ? taken_ - droppedAtOnce : 0;
    }
    lines_.push_back(line);
}

void Log::write(const std::string& line) {
    keep(line);
    if (echo_) toStderr(line);
}

void Log::debug(const std::string& line) {
    keep(line);
    if (echo_ && verbose_) toStderr(line);
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> fresh(lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

} // namespace pap
