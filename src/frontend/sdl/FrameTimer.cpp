/*
 * Samples the process's CPU clock at both ends of a frame and keeps the difference for frames that
 * were drawn, until the destructor prints their median and mean to standard error. Switched off,
 * the frame calls return without reading a clock.
 */
#include "frontend/sdl/FrameTimer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pap {

FrameTimer::FrameTimer() {
    const char* v = std::getenv("PEEKAPAIR_FRAME_TIMER");
    // Unset, empty and exactly "0" leave the timer off; any other value, even "00", turns it on.
    on_ = v && *v && std::string(v) != "0";
}

FrameTimer::~FrameTimer() {
    if (on_) report();
}

double FrameTimer::processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameTimer::frameBegins() {
    if (on_) frameCpuStart_ = processCpuSeconds();
}

void FrameTimer::frameEnds(bool drawn) {
    if (!on_) return;
    ++frames_;
    // Undrawn frames count in the total but leave no sample, so idle frames don't pull the median
    // down.
    if (drawn) drawnFrameCpu_.push_back(processCpuSeconds() - frameCpuStart_);
}

void FrameTimer::firstFramePresented(int width, int height, const std::string& renderer) {
    if (!on_) return;
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::fprintf(stderr,
                 "frame timer: first frame on screen at %lld.%09ld (wall clock), cpu %.4f s, %dx%d, %s\n",
                 static_cast<long long>(wall.tv_sec), wall.tv_nsec, processCpuSeconds(), width, height,
                 renderer.c_str());
    std::fflush(stderr);
}

void FrameTimer::report() const {
    std::vector<double> sorted = drawnFrameCpu_;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this takes the upper of the two middle values: with 4 samples, index 2,
    // the third smallest.
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    double total = 0;
    for (double s : sorted) total += s;
    std::fprintf(stderr,
                 "frame timer: %lld frames, %zu drawn, cpu per drawn frame: median %.3f ms, mean %.3f ms; "
                 "process cpu %.3f s\n",
                 frames_, sorted.size(), median * 1e3, sorted.empty() ? 0 : total / sorted.size() * 1e3,
                 processCpuSeconds());
}

} // namespace pap
