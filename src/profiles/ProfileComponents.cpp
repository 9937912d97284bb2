#include "profiles/ProfileComponents.h"

#include "platform/Registry.h"
#include "platform/UiButton.h"
#include "profiles/ProfileBadge.h"
#include "profiles/ProfileControls.h"
#include "profiles/ProfileFaces.h"

namespace pap {

void registerProfileComponents(ComponentRegistry& registry) {
    registry.add<ProfileFaces>("ProfileFaces")
        .method("Open", &ProfileFaces::Open)
        .method("Choose", &ProfileFaces::Choose)
        .field("faceButtons", &ProfileFaces::faceButtons)
        .field("facePictures", &ProfileFaces::facePictures);
    registry.add<ProfileBadge>("ProfileBadge").field("facePictures", &ProfileBadge::facePictures);
    registry.add<ProfileControls>("ProfileControls")
        .method("Add", &ProfileControls::Add)
        .method("AskRemove", &ProfileControls::AskRemove)
        .method("RemoveAsked", &ProfileControls::RemoveAsked)
        .field("childButtons", &ProfileControls::childButtons)
        .field("addButtons", &ProfileControls::addButtons)
        .field("facePictures", &ProfileControls::facePictures)
        .field("askedFace", &ProfileControls::askedFace);
}

} // namespace pap
