#pragma once

#include "platform/Photos.h"

#include <cstddef>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace pap {

// The family's photos read on a thread of their own while the game shows its
// menu, so that a folder of camera photos never holds up the first frame. The
// library decodes them as it does (a folder, on every core); what it writes to
// its log is kept for the game's log and the grown-ups' screen.
class PhotoReading {
public:
    struct Result {
        std::vector<Photo> photos;
        std::vector<std::string> notes; // the files left out and why
    };

    // Starts reading at once. The library outlives the reading.
    PhotoReading(const PhotoLibrary& library, std::filesystem::path folder, std::size_t limit);
    // Waits for the reading to end: the library cannot be stopped halfway.
    ~PhotoReading();
    PhotoReading(const PhotoReading&) = delete;
    PhotoReading& operator=(const PhotoReading&) = delete;

    bool done() const;
    // Waits until done; the result, once. A library that throws is a fault of
    // the platform, and its error comes out here.
    Result take();

private:
    std::future<Result> result_;
};

} // namespace pap
