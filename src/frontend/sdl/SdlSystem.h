#pragma once

#include <stdexcept>

namespace pap {

// No display to open a window on (a server, a terminal without a desktop).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SDL's video and events, the image loader and the text library, for as long
// as the object lives. Throws NoDisplayError when there is no display.
class SdlSystem {
public:
    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
};

} // namespace pap
