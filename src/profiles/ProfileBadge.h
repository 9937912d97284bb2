#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"

namespace pap {

// The small face in a corner of the main menu: who is playing. A tap opens the
// faces again (bound in the scene). Hidden while one child plays on the device.
class ProfileBadge : public Component {
public:
    PictureListRef facePictures; // the faces, in the order of faceNames

    void Start() override { showPlaying(); }
    // Shows the child playing now, or hides the badge with one child.
    void showPlaying();
};

} // namespace pap
