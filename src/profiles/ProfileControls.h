#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "profiles/Faces.h"

#include <optional>
#include <string>
#include <vector>

namespace pap {

class UiButton;
class UiImage;

// The children's profiles in the grown-ups' corner, past the parental gate:
// a face to tap adds a child (no name to type), and a child's face, after the
// gate once more, removes that child with their progress. The first child's
// store is the device's own (it keeps the grown-ups' choices) and stays.
//
// The scene binds each face to add to "Add" with its face ("0" to "7"), each
// child's face to "AskRemove" with the child's place (and to the gate, which
// then opens the question), and the question's yes to "RemoveAsked".
class ProfileControls : public Component {
public:
    std::vector<UiButton*> childButtons; // one a child, in the order of the list
    std::vector<UiButton*> addButtons;   // one a face, in the order of faceNames
    PictureListRef facePictures;
    UiImage* askedFace = nullptr; // the face shown on the question; may be none
    FaceRows rows{6, 160, 170, 3, 190, 170};

    void Start() override { show(); }
    void CanvasShapeChanged() override {
        if (started()) show();
    }
    void Add(const std::string& face);
    void AskRemove(const std::string& child);
    void RemoveAsked();

private:
    void show();
    void showEverywhere();

    std::optional<std::size_t> asked_;
};

} // namespace pap
