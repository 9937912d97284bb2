#pragma once

#include "engine/Picture.h"
#include "engine/Random.h"

#include <cstdint>
#include <map>
#include <vector>

namespace pap {

// The friendly computer player's mind. It learns a card's picture only when the
// card is turned in front of it (by anyone), and then keeps it with a chance
// that grows with the level; it is never told the picture of a card no one has
// turned. It plays a pair it remembers, and otherwise a card it knows nothing of.
class ComputerPlayer {
public:
    // About 1 in 3 on level 1, rising evenly to 9 in 10 on level 100.
    static double rememberChanceOfLevel(int level);

    // The generator is seeded like every shuffle, so a seeded run repeats its play.
    ComputerPlayer(double rememberChance, std::uint64_t seed);

    double rememberChance() const { return chance_; }

    // A card was turned face up in front of the computer.
    void cardSeen(int index, const PictureRef& picture);
    // The two cards of a found pair are out of play.
    void pairGone(int first, int second);
    bool remembers(int index) const { return memory_.count(index) > 0; }

    // The first card of its turn, among the cards a tap would turn now (not empty).
    int firstCard(const std::vector<int>& waiting);
    // The second card, knowing the picture of the first.
    int secondCard(const std::vector<int>& waiting, int first, const PictureRef& firstPicture);

private:
    // A card of the waiting ones that it remembers showing picture, other than except; -1 when none.
    int remembered(const std::vector<int>& waiting, const PictureRef& picture, int except) const;
    // Any waiting card it knows nothing of (or, with none such, any waiting card), other than except.
    int guess(const std::vector<int>& waiting, int except);

    double chance_;
    RuntimeRandom random_;
    std::map<int, PictureRef> memory_; // by card index, so that its play repeats exactly
};

} // namespace pap
