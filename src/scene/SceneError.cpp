#include "scene/SceneError.h"

namespace pap {

namespace {

std::string compose(const std::string& file, const std::string& place, const std::string& problem) {
    return file + ": " + (place.empty() ? "/" : place) + ": " + problem;
}

} // namespace

SceneError::SceneError(const std::filesystem::path& file, std::string place, std::string problem)
    : std::runtime_error(compose(file.string(), place, problem)), file_(file.string()),
      place_(std::move(place)), problem_(std::move(problem)) {}

} // namespace pap
