#pragma once

#include "engine/Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pap {

// A set of pictures as read from its file: a category of the game (its pictures
// in the order the levels draw them, and its card back) or the scene's icons.
// Each picture is made once and shared by every reference, since cards match by
// the identity of their pictures.
struct Category {
    std::string id; // "animals", the file's name without .json; "icons" for the scene's icons
    std::filesystem::path file;
    std::string name; // "Animals"
    PictureRef cardBack;
    std::vector<PictureRef> pictures;
    // The list the levels deal from repeats the pictures in order until it holds
    // this many: a category of a few photos deals what it has at every level.
    int dealtAtLeast = 0;

    // The pictures as the levels deal them: each once, or repeated up to dealtAtLeast.
    std::vector<PictureRef> dealtList() const;

    // A picture or the card back by its name; null when the set has none of it.
    PictureRef find(const std::string& pictureName) const;
    // How many of the pictures and the card back carry that name: names may come
    // back, and a reference by name is only sound when it finds one.
    int countNamed(const std::string& pictureName) const;
};

} // namespace pap
