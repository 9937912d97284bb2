/*
 * Registers the profile components under the names a scene uses for them, with the methods its
 * buttons can call and the fields it can set. The two components that stand faces in rows share
 * one helper for their row fields, so both take the same six names. The quoted names are the link
 * to the scenes: changing one here breaks the scenes that use it.
 */
#include "profiles/ProfileComponents.h"

#include "engine/Registry.h"
#include "engine/UiButton.h"
#include "profiles/ProfileBadge.h"
#include "profiles/ProfileControls.h"
#include "profiles/ProfileFaces.h"

namespace pap {

namespace {

// How a component's faces stand in rows, from the scene.
template <class T> void rowFields(ClassBuilder<T> builder) {
    // Makes a setter for one whole-number member of rows; T can be any component with a FaceRows
    // called rows.
    const auto number = [](int FaceRows::*member) {
        return [member](T& t, const FieldValue& v) { t.rows.*member = std::get<int>(v); };
    };
    const auto length = [](float FaceRows::*member) {
        return [member](T& t, const FieldValue& v) { t.rows.*member = std::get<float>(v); };
    };
    // The kind named for each field must match the type its setter takes out of the value, since
    // std::get throws on another type.
    builder.field("perRow", FieldKind::Int, number(&FaceRows::perRow))
        .field("stepX", FieldKind::Float, length(&FaceRows::stepX))
        .field("stepY", FieldKind::Float, length(&FaceRows::stepY))
        .field("tallPerRow", FieldKind::Int, number(&FaceRows::tallPerRow))
        .field("tallStepX", FieldKind::Float, length(&FaceRows::tallStepX))
        .field("tallStepY", FieldKind::Float, length(&FaceRows::tallStepY));
}

} // namespace

void registerProfileComponents(ComponentRegistry& registry) {
    auto faces = registry.add<ProfileFaces>("ProfileFaces");
    rowFields(faces);
    faces.method("Open", &ProfileFaces::Open)
        .method("Choose", &ProfileFaces::Choose)
        .field("faceButtons", &ProfileFaces::faceButtons)
        .field("facePictures", &ProfileFaces::facePictures);
    registry.add<ProfileBadge>("ProfileBadge").field("facePictures", &ProfileBadge::facePictures);
    auto controls = registry.add<ProfileControls>("ProfileControls");
    rowFields(controls);
    controls.method("Add", &ProfileControls::Add)
        .method("AskRemove", &ProfileControls::AskRemove)
        .method("RemoveAsked", &ProfileControls::RemoveAsked)
        .field("childButtons", &ProfileControls::childButtons)
        .field("addButtons", &ProfileControls::addButtons)
        .field("facePictures", &ProfileControls::facePictures)
        .field("askedFace", &ProfileControls::askedFace);
}

} // namespace pap
