#pragma once

#include "platform/Component.h"
#include "platform/UiButton.h"

#include <vector>

namespace pap {

// The level-select screen: each level's button opens once the level before it
// has been won.
class LevelManager : public Component {
public:
    // In level order: index 0 for level 1, index k for level k + 1.
    std::vector<UiButton*> buttons;

    void Start() override;
};

} // namespace pap
