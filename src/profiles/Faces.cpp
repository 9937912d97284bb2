/*
 * Helpers shared by the components that show children's faces. showChildren gives each child in
 * the list the button at the same place, with the picture of that child's face, hides the buttons
 * left over and then has the shown ones lined up in centred rows. The other functions check what
 * comes from the scene or the engine, and throw with the asker's name in the message where one is
 * given.
 */
#include "profiles/Faces.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace pap {

std::string faceName(int face) {
    if (face < 0 || face >= Profiles::faceCount)
        throw std::out_of_range("there is no face " + std::to_string(face));
    return faceNames[face];
}

const PictureRef& facePicture(const PictureListRef& pictures, int face, const std::string& who) {
    // A list that was never set is treated like one that is too short.
    if (!pictures || face >= pictures->count())
        throw std::out_of_range(who + ": facePictures holds no picture for face " + std::to_string(face) +
                                " (" + faceName(face) + ")");
    return pictures->at(face);
}

namespace {

// The first count buttons in rows, the last row as full as the others or less,
// each row centred.
void lineUp(const std::vector<UiButton*>& buttons, std::size_t count, const FaceRows& rows,
            CanvasShape shape) {
    const bool tall = shape == CanvasShape::Portrait;
    // At least one a row, since the scene may set 0 and the number is divided by below.
    const auto perRow = static_cast<std::size_t>(std::max(1, tall ? rows.tallPerRow : rows.perRow));
    const Vec2 step = tall ? Vec2{rows.tallStepX, rows.tallStepY} : Vec2{rows.stepX, rows.stepY};
    // Rounded up, so a part-filled row counts: 5 faces at 3 a row give (5 + 2) / 3 = 2 rows.
    const std::size_t rowCount = (count + perRow - 1) / perRow;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / perRow, column = i % perRow;
        // The last row holds what remains: of 5 faces at 3 a row, row 1 has min(3, 5 - 3) = 2.
        const std::size_t inRow = std::min(perRow, count - row * perRow);
        Vec3& at = buttons[i]->object().localPosition;
        // Measured from the middle of this row: two faces with a step of 260 stand at -130 and
        // 130, three at -260, 0 and 260. The depth (z) is left as it was.
        at.x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * step.x;
        at.y = (static_cast<float>(row) - static_cast<float>(rowCount - 1) / 2) * step.y;
    }
}

} // namespace

void showChildren(const Profiles& profiles, const std::vector<UiButton*>& buttons,
                  const PictureListRef& pictures, const FaceRows& rows, const std::string& who) {
    const auto& children = profiles.all();
    if (buttons.size() < children.size())
        throw std::length_error(who + ": " + std::to_string(buttons.size()) + " buttons for " +
                                std::to_string(children.size()) + " children");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        UiButton& button = *buttons[i];
        const bool shown = i < children.size();
        if (shown) button.image.picture = facePicture(pictures, children[i].face, who);
        if (button.object().activeSelf() != shown) button.object().SetActive(shown);
    }
    // The first button leads to the engine and its canvas shape, so an empty list is left alone.
    if (!buttons.empty()) lineUp(buttons, children.size(), rows, buttons.front()->engine().canvasShape());
}

std::size_t numberArg(const std::string& arg, int count, const char* what, const std::string& who) {
    std::size_t number = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
    // The whole text must be the number: "3x" stops before its end, "-1" does not parse as
    // unsigned, and a number too large sets ec.
    if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size() ||
        number >= static_cast<std::size_t>(count))
        throw std::invalid_argument(who + ": " + what + " is 0 to " + std::to_string(count - 1) + ", not \"" +
                                    arg + "\"");
    return number;
}

Profiles& requireProfiles(Engine& engine, const std::string& who) {
    Profiles* profiles = engine.profiles();
    if (!profiles) throw std::runtime_error(who + ": this game keeps one child's progress, no profiles");
    return *profiles;
}

} // namespace pap
