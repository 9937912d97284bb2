#pragma once

#include "engine/CanvasShape.h"
#include "engine/Picture.h"
#include "platform/Profiles.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace pap {

class Engine;
class UiButton;

// The animal faces a child may have, each on a colour of its own, in the order
// of the scene's facePictures: a profile's face is an index into both.
inline constexpr const char* faceNames[] = {"Bear", "Rabbit", "Cat", "Fox", "Frog", "Panda", "Lion", "Pig"};
static_assert(std::size(faceNames) == Profiles::faceCount);

// The name of a face; throws std::out_of_range for one that is none.
std::string faceName(int face);
// The picture of a face; throws std::out_of_range, naming who asked, when the list is short.
const PictureRef& facePicture(const PictureListRef& pictures, int face, const std::string& who);

// How the children's faces stand: rows of at most perRow, centred on their
// parent, in landscape and (tall) in portrait.
struct FaceRows {
    int perRow = 3;
    float stepX = 260, stepY = 240;
    int tallPerRow = 2;
    float tallStepX = 300, tallStepY = 280;
};

// Puts the children's faces on buttons, one child a button in list order,
// stands them in centred rows for the canvas's shape, and hides the buttons left
// over. Throws std::length_error, naming who asked, when there are fewer
// buttons than children.
void showChildren(const Profiles& profiles, const std::vector<UiButton*>& buttons,
                  const PictureListRef& pictures, const FaceRows& rows, const std::string& who);

// The number a button's argument names, 0 to below count ("0" to "5" for a
// child, "0" to "7" for a face); throws std::invalid_argument for any other text.
std::size_t numberArg(const std::string& arg, int count, const char* what, const std::string& who);

// The children's profiles of the engine; throws std::runtime_error, naming who
// asked, where the engine keeps one store.
Profiles& requireProfiles(Engine& engine, const std::string& who);

} // namespace pap
