#pragma once

#include "engine/Component.h"
#include "engine/UiButton.h"

namespace pap {

// On a single button that shows a picture from the scene: colour and clickable
// once the picture has been seen, a black silhouette and unclickable before.
class GalleryImageShower : public Component {
public:
    void Start() override;

    UiButton* shownButton() const { return button; }

private:
    UiButton* button = nullptr;
};

} // namespace pap
