#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pap {

// The window's own frame timer, for measuring: switched on by the environment
// variable PEEKAPAIR_FRAME_TIMER. It notes when the first frame reached the
// screen (wall clock, so that a caller who noted the process start can compare)
// and the CPU time of every frame that was drawn, and reports on standard error.
class FrameTimer {
public:
    FrameTimer();
    ~FrameTimer();

    bool on() const { return on_; }
    // Around one frame's work (logic, drawing and presenting).
    void frameBegins();
    void frameEnds(bool drawn);
    // After the first frame has been presented, with what it was drawn in.
    void firstFramePresented(int width, int height, const std::string& renderer);

    // CPU time of this process so far, in seconds.
    static double processCpuSeconds();

private:
    void report() const;

    bool on_ = false;
    double frameCpuStart_ = 0;
    std::vector<double> drawnFrameCpu_; // seconds
    long long frames_ = 0;
};

} // namespace pap
