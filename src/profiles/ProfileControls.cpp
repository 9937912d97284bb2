/*
 * Runs the controls that add and remove children. A tap on a free face adds a child at once;
 * removing takes two steps, AskRemove noting the child's place in asked_ and RemoveAsked using it
 * up. After a change the buttons and the menu badges are brought up to date, except when the child
 * now playing is removed: then the first scene is loaded instead.
 */
#include "profiles/ProfileControls.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "platform/Log.h"
#include "profiles/Faces.h"
#include "profiles/ProfileBadge.h"

#include <functional>
#include <stdexcept>

namespace pap {

void ProfileControls::show() {
    const std::string who = "ProfileControls on " + object().path();
    const Profiles& profiles = requireProfiles(engine(), who);
    showChildren(profiles, childButtons, facePictures, rows, who);
    // The child on the first store cannot be tapped, so is never offered for removal. showChildren
    // has already thrown if there were fewer buttons than children, so the index holds.
    for (std::size_t i = 0; i < profiles.all().size(); ++i)
        childButtons[i]->interactable = profiles.all()[i].store != Profiles::firstStore;
    // Every face keeps its place; one taken, or any with six children, is dimmed and cannot be tapped.
    const bool room = profiles.all().size() < static_cast<std::size_t>(Profiles::most);
    // The range test comes before faceTaken, so a button beyond the last face is dimmed without
    // asking about a face that does not exist.
    for (std::size_t face = 0; face < addButtons.size(); ++face)
        addButtons[face]->interactable = room && face < static_cast<std::size_t>(Profiles::faceCount) &&
                                         !profiles.faceTaken(static_cast<int>(face));
}

// The menu's small face shows or hides with the number of children.
void ProfileControls::showEverywhere() {
    show();
    // A named std::function, because the walk calls itself for the children. It does not test
    // whether an object is active, as a hidden badge may have to appear again.
    const std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (auto* badge = o.getComponent<ProfileBadge>()) badge->showPlaying();
        for (const auto& child : o.children()) visit(*child);
    };
    for (const auto& root : engine().roots()) visit(*root);
}

void ProfileControls::Add(const std::string& face) {
    const std::string who = "ProfileControls on " + object().path();
    Profiles& profiles = requireProfiles(engine(), who);
    const int chosen = static_cast<int>(numberArg(face, Profiles::faceCount, "a face", who));
    const std::size_t index = profiles.add(chosen);
    engine().log().debug("profiles: child " + std::to_string(index) + " (" + faceName(chosen) + ") is added");
    showEverywhere();
}

void ProfileControls::AskRemove(const std::string& child) {
    const std::string who = "ProfileControls on " + object().path();
    const Profiles& profiles = requireProfiles(engine(), who);
    const std::size_t index = numberArg(child, Profiles::most, "a child", who);
    // numberArg only checks against the most children there can be: with 3 children "4" passes
    // there and is stopped here.
    if (index >= profiles.all().size()) throw std::out_of_range(who + ": there is no child " + child);
    asked_ = index;
    if (askedFace) askedFace->image.picture = facePicture(facePictures, profiles.all()[index].face, who);
}

void ProfileControls::RemoveAsked() {
    const std::string who = "ProfileControls on " + object().path();
    Profiles& profiles = requireProfiles(engine(), who);
    if (!asked_) throw std::logic_error(who + ": RemoveAsked with no child asked about");
    const std::size_t index = *asked_;
    // Forgotten before the removal, so a second yes cannot remove the child who moves up into this
    // place.
    asked_.reset();
    // This and the face are read before remove, after which the index no longer stands for this
    // child.
    const bool playing = index == profiles.activeIndex();
    const std::string face = faceName(profiles.all().at(index).face);
    profiles.remove(index);
    engine().log().debug("profiles: child " + std::to_string(index) + " (" + face +
                         ") is removed with their progress");
    // Every screen showed the removed child's progress: they start again with the first child's.
    if (playing) {
        engine().loadScene(0);
        return;
    }
    showEverywhere();
}

} // namespace pap
