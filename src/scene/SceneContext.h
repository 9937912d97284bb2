#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace pap {

class ComponentRegistry;
class Log;
class PictureCoverage;
class PhotoLibrary;

// What a scene file is read against, handed in by the program that plays it:
// the session's component classes, the pictures its platform can draw, the
// class of a board's cards and the method their click calls, the game's own
// rule for picture names and the sounds it can play. The scene layer itself
// knows no component or sound by name.
struct SceneContext {
    const ComponentRegistry& registry;
    const PictureCoverage& pictures;
    std::string cardClass;
    std::string cardClick;
    // Why a picture may not have this name; empty when it may.
    std::function<std::string(const std::string& name)> pictureNameProblem;
    // Why the game cannot play a sound of this name, which the scene's "sounds"
    // may then not list; empty when it can. None: the scene's list is taken as it is.
    std::function<std::string(const std::string& name)> soundProblem;
    // The family's photos for the scene's photo category: where they lie, how
    // they are read, the category whose card back the parent chose (empty: the
    // scene's), and the log that names each photo left out. Without a library
    // the scene has no photo category.
    const PhotoLibrary* photos = nullptr;
    std::filesystem::path photosFolder;
    std::string photosCardBack;
    Log* log = nullptr;
};

} // namespace pap
