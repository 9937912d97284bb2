#pragma once

#include "engine/Component.h"
#include "engine/UiButton.h"

#include <vector>

namespace pap {

// The level-select screen: each level's button opens once the level before it
// has been won, or at once while the grown-ups keep every level open (the
// setting "everyLevelOpen"); the wins stored stay as they are.
class LevelManager : public Component {
public:
    // In level order: index 0 for level 1, index k for level k + 1.
    std::vector<UiButton*> buttons;

    void Start() override;
    // Opens the buttons again from the flags and the setting, as at the start.
    void Refresh();
};

} // namespace pap
