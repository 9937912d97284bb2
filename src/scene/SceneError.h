#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pap {

// A scene or category file the game refuses, with one message naming the file,
// the place in it and what is wrong:
//   "assets/scene.json: /objects/0/components/MainScript/level12Mode: no object at Boards/Level12Mode"
class SceneError : public std::runtime_error {
public:
    SceneError(const std::filesystem::path& file, std::string place, std::string problem);

    const std::string& file() const { return file_; }
    // A JSON pointer into the file ("/objects/3/name"), or "line 4, column 9".
    const std::string& place() const { return place_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string place_;
    std::string problem_;
};

} // namespace pap
