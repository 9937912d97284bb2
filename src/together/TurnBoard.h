#pragma once

namespace pap {

class SceneObject;

// The board in play as a together game sees it: which cards a tap would turn
// now, and a tap of the computer player's own. It tells nothing of the faces of
// cards no one has turned; the game reports each card as it turns face up.
class TurnBoard {
public:
    virtual int cardCount() const = 0;
    // Face down at rest, so that a tap would turn it.
    virtual bool cardWaiting(int index) const = 0;
    virtual SceneObject& cardObject(int index) const = 0;
    // Turns the card as a child's tap would, for the computer player.
    virtual void turnCard(int index) = 0;

protected:
    ~TurnBoard() = default;
};

} // namespace pap
