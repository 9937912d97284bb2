#pragma once

namespace pap {

class SceneObject;

// The game controller as the advertising controller sees it: the panel that
// comes up after a won level, once the interstitial is gone.
class WinPanelOwner {
public:
    // Null when the scene set none.
    virtual SceneObject* winPanel() const = 0;

protected:
    ~WinPanelOwner() = default;
};

} // namespace pap
