/*
 * Loads photos on a background task and hands them over with their log lines through one future,
 * polled by done and emptied by take.
 */
#include "session/PhotoReading.h"

#include "platform/Log.h"

#include <chrono>

namespace pap {

PhotoReading::PhotoReading(const PhotoLibrary& library, std::filesystem::path folder, std::size_t limit)
    : result_(std::async(std::launch::async, [&library, folder = std::move(folder), limit] {
          Log log;
          log.setEchoToStderr(false);
          Result result;
          result.photos = library.load(folder, limit, log);
          result.notes = log.lines();
          return result;
      })) {}

PhotoReading::~PhotoReading() {
    // After take the future is no longer valid, and waiting on it would be undefined.
    if (result_.valid()) result_.wait();
}

bool PhotoReading::done() const {
    return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

PhotoReading::Result PhotoReading::take() {
    return result_.get();
}

} // namespace pap
