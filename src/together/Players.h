#pragma once

#include "engine/Picture.h"

#include <string>
#include <vector>

namespace pap {

// One player of a together game: an animal face, the colour behind it, whether
// the computer plays for it, and the pictures of the pairs it found, in order.
struct Player {
    PictureRef face;
    PictureRef colour;
    bool computer = false;
    std::vector<PictureRef> found;

    int pairs() const { return static_cast<int>(found.size()); }
    std::string faceName() const { return face ? face->name() : std::string{}; }
};

// The players at the table and whose turn it is. A found pair stays with its
// finder, who goes again; a miss passes the turn to the next player round the table.
class Players {
public:
    Players() = default;
    explicit Players(std::vector<Player> players) : players_(std::move(players)) {}

    const std::vector<Player>& all() const { return players_; }
    bool empty() const { return players_.empty(); }
    int count() const { return static_cast<int>(players_.size()); }
    int turn() const { return turn_; }
    const Player& current() const { return players_.at(static_cast<std::size_t>(turn_)); }

    // A new game at the same table: no pairs yet, the first player begins.
    void newGame();
    void pairFound(const PictureRef& picture);
    void passTurn();
    // Every player with the most pairs: all of them when tied, none before a pair is found.
    std::vector<int> mostPairs() const;

private:
    std::vector<Player> players_;
    int turn_ = 0;
};

} // namespace pap
