#pragma once

#include "engine/Input.h"
#include "engine/SceneObject.h"

#include <vector>

namespace pap {

class Engine;

// Play with keys and game controllers: a focus that the arrow keys move
// between the buttons on screen, controls and cards alike, in reading order
// (rows from the top, each from the left); Enter and Space press the focused
// button. Left and Right (and Tab) step through that order, Up and Down go to
// the nearest button of the row above or below. Only what a tap could reach is
// focusable: an interactable button (or a locked one that answers a press), on
// the canvas, that nothing covers. A
// press of the pointer puts the focus away until the next key.
class KeyFocus {
public:
    // Acts on one frame's input; a press of the focused button clicks it.
    void update(Engine& engine, const FrameInput& input);
    // The focused object while it is on screen and uncovered; null when none.
    SceneObject* focused(const Engine& engine) const;
    void reset() { focused_ = 0; }

    struct Place {
        SceneObject* object;
        ScreenRect rect;
        int row;
    };
    // The focusable buttons (and the focused object, focusable or not) in reading order.
    std::vector<Place> places(const Engine& engine) const;

private:
    void move(const std::vector<Place>& order, Key key);

    ObjectId focused_ = 0;
};

} // namespace pap
