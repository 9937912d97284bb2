/*
 * Compares the turn angles of a snapshot's pictures with those kept from the call before, then
 * keeps the new ones for the next call. An object not seen last time counts as no turn.
 */
#include "frontend/sdl/TurnSounds.h"

#include "frontend/sdl/SceneSnapshot.h"

#include <algorithm>
#include <cmath>

namespace pap {

int TurnSounds::turnsBegun(const SceneSnapshot& snapshot) {
    current_.clear();
    for (const DrawItem& item : snapshot.items())
        if (item.kind == DrawItem::Kind::Picture) current_.emplace_back(item.object, item.turnAngle);
    std::sort(current_.begin(), current_.end());
    // Of several pictures of one object, the one with the smallest angle stays.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   current_.end());
    int begun = 0;
    for (const auto& [id, angle] : current_) {
        // The very low angle makes the search land on the object's own entry.
        auto it = std::lower_bound(previous_.begin(), previous_.end(), std::pair{id, -1e9f});
        if (it == previous_.end() || it->first != id) continue;
        const float before = it->second;
        // A step of a turn, not a card put back at once (a restart).
        const bool stepped = angle != before && std::abs(angle - before) <= 30;
        if ((before == 0 || before == 180) && stepped) ++begun;
    }
    // Swapping lets both vectors reuse their memory.
    std::swap(previous_, current_);
    return begun;
}

} // namespace pap
