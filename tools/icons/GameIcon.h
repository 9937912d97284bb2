#pragma once

#include "media/RgbaImage.h"
#include "platform/Math.h"

namespace pap {

// The game's icon at one size: two of the game's cards, a face-down one beside
// a face-up one, as a child sees them on the board.
class GameIcon {
public:
    struct Card {
        const RgbaImage* picture = nullptr; // null: the card shows only its colour
        Color background = Color::white();
    };

    // A square image of size x size pixels, see-through around the cards.
    static RgbaImage draw(int size, const Card& back, const Card& face);
};

} // namespace pap
