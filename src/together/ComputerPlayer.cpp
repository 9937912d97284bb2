/*
 * Plays the computer's turns in a pairs game from an imperfect memory. Cards shown go through
 * cardSeen, where a random draw decides whether they are kept; firstCard and secondCard look for a
 * remembered partner and otherwise guess. Both get the waiting cards from the caller, so a
 * remembered card that is not waiting is passed over.
 */
#include "together/ComputerPlayer.h"

#include <algorithm>
#include <stdexcept>

namespace pap {

namespace {

constexpr double firstLevelChance = 1.0 / 3.0;
constexpr double lastLevelChance = 0.9;
constexpr int firstLevel = 1;
constexpr int lastLevel = 100;
// A chance is drawn as one of this many equal steps.
constexpr int chanceSteps = 1 << 20;

} // namespace

double ComputerPlayer::rememberChanceOfLevel(int level) {
    const int clamped = std::clamp(level, firstLevel, lastLevel);
    // Runs from 0 at level 1 to 1 at level 100; level 34 is 33/99 along, a chance of about 0.52.
    const double along = static_cast<double>(clamped - firstLevel) / (lastLevel - firstLevel);
    return firstLevelChance + (lastLevelChance - firstLevelChance) * along;
}

ComputerPlayer::ComputerPlayer(double rememberChance, std::uint64_t seed)
    : chance_(std::clamp(rememberChance, 0.0, 1.0)), random_(seed) {}

void ComputerPlayer::cardSeen(int index, const PictureRef& picture) {
    if (!picture) return;
    const bool keeps = random_.Next(chanceSteps) < chance_ * chanceSteps;
    // A failed draw leaves what an earlier sighting stored.
    if (keeps) memory_[index] = picture;
}

void ComputerPlayer::pairGone(int first, int second) {
    memory_.erase(first);
    memory_.erase(second);
}

int ComputerPlayer::firstCard(const std::vector<int>& waiting) {
    if (waiting.empty()) throw std::logic_error("ComputerPlayer: no card is left to turn");
    for (const auto& [index, picture] : memory_) {
        if (std::find(waiting.begin(), waiting.end(), index) == waiting.end()) continue;
        // A remembered card is turned first only when its partner is remembered too.
        if (remembered(waiting, picture, index) >= 0) return index;
    }
    return guess(waiting, -1);
}

int ComputerPlayer::secondCard(const std::vector<int>& waiting, int first, const PictureRef& firstPicture) {
    const int partner = remembered(waiting, firstPicture, first);
    if (partner >= 0) return partner;
    return guess(waiting, first);
}

int ComputerPlayer::remembered(const std::vector<int>& waiting, const PictureRef& picture, int except) const {
    for (const auto& [index, kept] : memory_) {
        if (index == except || kept != picture) continue;
        if (std::find(waiting.begin(), waiting.end(), index) != waiting.end()) return index;
    }
    return -1;
}

int ComputerPlayer::guess(const std::vector<int>& waiting, int except) {
    std::vector<int> unknown;
    std::vector<int> others;
    for (const int index : waiting) {
        if (index == except) continue;
        others.push_back(index);
        if (!remembers(index)) unknown.push_back(index);
    }
    // No remembered card completes a known pair by now, so the draw is among unremembered ones,
    // falling back to the others when there are none.
    const std::vector<int>& pool = unknown.empty() ? others : unknown;
    if (pool.empty()) throw std::logic_error("ComputerPlayer: no second card is left to turn");
    return pool[static_cast<std::size_t>(random_.Next(static_cast<int>(pool.size())))];
}

} // namespace pap
