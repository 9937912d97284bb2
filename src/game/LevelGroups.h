#pragma once

#include "game/MainScript.h"

#include <vector>

namespace pap {

// How a level group fills its round list.
enum class PickRule {
    FrontRange,      // the first pictures of the category, shuffled (levels 1 to 5)
    FirstOrLastPart, // K picks, each from a first or a last part by the rate (levels 6 to 50)
    FirstPartOnly,   // K draws from a first part (levels 51 to 100)
};

// One group of levels that choose their pictures alike. Counts, rates and lists
// are members of MainScript, so that the scene's values are read at every start.
struct MainScript::LevelGroup {
    int firstLevel;
    int lastLevel;
    PickRule rule;
    int frontCount;                                  // FrontRange: pictures taken from the front
    int MainScript::*firstCount = nullptr;           // length of the first part
    int MainScript::*lastCount = nullptr;            // length of the last part
    int picks = 0;                                   // K: picks per start
    double MainScript::*rate = nullptr;              // chance that a pick comes from the first part
    PictureListRef MainScript::*firstPart = nullptr; // replaced at every start of the group
    PictureListRef MainScript::*lastPart = nullptr;  // replaced at every start of the group
    PictureListRef MainScript::*roundList = nullptr; // the pick list, or the front range itself

    bool holds(int level) const { return level >= firstLevel && level <= lastLevel; }
};

// The steps a level's start runs before the common deal, in the level's order.
enum class MainScript::StartStep {
    LevelKey,     // store the level's number under "Level" (levels 1 and 2)
    Label,        // the label shows "Level N"
    Board,        // the current board becomes the level's board
    Select,       // the round list is filled
    ShufflePicks, // the pick list is shuffled as a whole
    Mark,         // every picture of the round list is marked seen
    Open,         // the board is made active and its cards counted
    PinchHint,    // level 51 shows the pinch hint for three seconds
    CameraOn,     // the camera controller is switched on
};

struct MainScript::StartPlan {
    int firstLevel;
    int lastLevel;
    std::vector<StartStep> steps;

    bool holds(int level) const { return level >= firstLevel && level <= lastLevel; }
};

} // namespace pap
