#pragma once

#include "platform/SceneObject.h"

#include <utility>
#include <vector>

namespace pap {

class SceneSnapshot;

// Notices the cards that begin to turn, from one snapshot to the next: an
// object resting face down (0 degrees) or face up (180) whose turn angle moves.
class TurnSounds {
public:
    // How many turns began since the previous snapshot.
    int turnsBegun(const SceneSnapshot& snapshot);

private:
    std::vector<std::pair<ObjectId, float>> previous_; // sorted by object
    std::vector<std::pair<ObjectId, float>> current_;
};

} // namespace pap
