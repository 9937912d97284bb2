#include "scene/SceneError.h"

namespace pap {

namespace {

// The whole file is the place "/".
std::string placeOrRoot(std::string place) {
    return place.empty() ? "/" : place;
}

} // namespace

SceneError::SceneError(const std::filesystem::path& file, std::string place, std::string problem)
    : std::runtime_error(file.string() + ": " + placeOrRoot(place) + ": " + problem), file_(file.string()),
      place_(placeOrRoot(std::move(place))), problem_(std::move(problem)) {}

} // namespace pap
