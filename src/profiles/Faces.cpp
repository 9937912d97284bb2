#include "profiles/Faces.h"

#include "platform/Engine.h"
#include "platform/UiButton.h"

#include <charconv>
#include <stdexcept>

namespace pap {

std::string faceName(int face) {
    if (face < 0 || face >= Profiles::faceCount)
        throw std::out_of_range("there is no face " + std::to_string(face));
    return faceNames[face];
}

const PictureRef& facePicture(const PictureListRef& pictures, int face, const std::string& who) {
    if (!pictures || face >= pictures->count())
        throw std::out_of_range(who + ": facePictures holds no picture for face " + std::to_string(face) +
                                " (" + faceName(face) + ")");
    return pictures->at(face);
}

void showChildren(const Profiles& profiles, const std::vector<UiButton*>& buttons,
                  const PictureListRef& pictures, const std::string& who) {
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
}

std::size_t childIndex(const std::string& arg, const std::string& who) {
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
    if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size() || index >= Profiles::most)
        throw std::invalid_argument(who + ": a child is 0 to " + std::to_string(Profiles::most - 1) +
                                    ", not \"" + arg + "\"");
    return index;
}

Profiles& requireProfiles(Engine& engine, const std::string& who) {
    Profiles* profiles = engine.profiles();
    if (!profiles) throw std::runtime_error(who + ": this game keeps one child's progress, no profiles");
    return *profiles;
}

} // namespace pap
