/*
 * Keeps the score and whose turn it is: pairFound credits the seat at turn_ and leaves turn_
 * alone, so only passTurn moves play on.
 */
#include "together/Players.h"

#include <algorithm>
#include <stdexcept>

namespace pap {

void Players::newGame() {
    for (Player& player : players_) player.found.clear();
    turn_ = 0;
}

void Players::pairFound(const PictureRef& picture) {
    if (players_.empty()) throw std::logic_error("Players: a pair was found with no players at the table");
    players_.at(static_cast<std::size_t>(turn_)).found.push_back(picture);
}

void Players::passTurn() {
    if (players_.empty()) return;
    // Wraps round the table: with 3 players, turn 2 gives (2 + 1) % 3 = 0. The empty table has
    // returned above, as % 0 is undefined.
    turn_ = (turn_ + 1) % count();
}

std::vector<int> Players::mostPairs() const {
    int most = 0;
    for (const Player& player : players_) most = std::max(most, player.pairs());
    std::vector<int> crowned;
    // Without this, players who all have 0 pairs would all be crowned.
    if (most == 0) return crowned;
    for (int i = 0; i < count(); ++i)
        if (players_[static_cast<std::size_t>(i)].pairs() == most) crowned.push_back(i);
    return crowned;
}

} // namespace pap
