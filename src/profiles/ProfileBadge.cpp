/*
 * Puts the active child's face on the badge's own button, or hides the badge when the engine has
 * no profiles or fewer than two children; the button is needed only when a face is shown.
 */
#include "profiles/ProfileBadge.h"

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "profiles/Faces.h"

#include <stdexcept>

namespace pap {

void ProfileBadge::showPlaying() {
    const Profiles* profiles = engine().profiles();
    const bool shown = profiles && profiles->all().size() >= 2;
    if (shown) {
        auto* button = object().getComponent<UiButton>();
        if (!button)
            throw std::runtime_error("ProfileBadge on " + object().path() + ": the object has no button");
        button->image.picture =
            facePicture(facePictures, profiles->active().face, "ProfileBadge on " + object().path());
    }
    if (object().activeSelf() != shown) object().SetActive(shown);
}

} // namespace pap
