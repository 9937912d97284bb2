#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "profiles/Faces.h"

#include <string>
#include <vector>

namespace pap {

class UiButton;

// The screen of the children's faces, where the game starts once two or more
// children play on the device: each child taps their own face and plays with
// their own progress. With one child the screen never shows. The main menu's
// small face opens it again (Open).
//
// The scene binds each face button to "Choose" with the child's place ("0" to "5").
class ProfileFaces : public Component {
public:
    std::vector<UiButton*> faceButtons; // one a child, in the order of the list
    PictureListRef facePictures;        // the faces, in the order of faceNames
    FaceRows rows;

    void Start() override;
    void CanvasShapeChanged() override;
    void Open();
    void Choose(const std::string& child);

private:
    void show();
};

} // namespace pap
