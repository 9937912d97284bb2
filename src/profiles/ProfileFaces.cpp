#include "profiles/ProfileFaces.h"

#include "engine/Engine.h"
#include "platform/Log.h"
#include "profiles/Faces.h"

namespace pap {

void ProfileFaces::Start() {
    const Profiles* profiles = engine().profiles();
    // Shown once a run, before the first choice; a scene loaded after it goes
    // straight to the menu.
    if (!profiles || profiles->all().size() < 2 || profiles->chosen()) {
        object().SetActive(false);
        return;
    }
    show();
}

// The shape's own places came back: the faces stand in rows for it again.
void ProfileFaces::CanvasShapeChanged() {
    if (started() && object().activeSelf()) show();
}

void ProfileFaces::Open() {
    show();
    object().SetActive(true);
}

void ProfileFaces::show() {
    const std::string who = "ProfileFaces on " + object().path();
    showChildren(requireProfiles(engine(), who), faceButtons, facePictures, rows, who);
}

void ProfileFaces::Choose(const std::string& child) {
    const std::string who = "ProfileFaces on " + object().path();
    Profiles& profiles = requireProfiles(engine(), who);
    const std::size_t index = numberArg(child, Profiles::most, "a child", who);
    if (!profiles.choose(index)) {
        object().SetActive(false);
        return;
    }
    engine().log().debug("profiles: child " + std::to_string(index) + " (" +
                         faceName(profiles.active().face) + ") plays");
    // Every screen reads the new child's progress as it starts.
    engine().loadScene(0);
}

} // namespace pap
