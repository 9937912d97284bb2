/*
 * Finds pictures by name and builds the list the levels deal from, sharing the picture objects
 * instead of copying them.
 */
#include "scene/Category.h"

#include <algorithm>

namespace pap {

PictureRef Category::find(const std::string& pictureName) const {
    for (const auto& p : pictures)
        if (p->name() == pictureName) return p;
    if (cardBack && cardBack->name() == pictureName) return cardBack;
    return nullptr;
}

int Category::countNamed(const std::string& pictureName) const {
    const auto named = [&](const PictureRef& p) { return p && p->name() == pictureName; };
    return static_cast<int>(std::count_if(pictures.begin(), pictures.end(), named)) +
           (named(cardBack) ? 1 : 0);
}

std::vector<PictureRef> Category::dealtList() const {
    std::vector<PictureRef> list = pictures;
    if (pictures.empty()) return list;
    // Three pictures with dealtAtLeast 8 give 0 1 2 0 1 2 0 1. The return above keeps the modulo
    // from dividing by zero.
    while (static_cast<int>(list.size()) < dealtAtLeast)
        list.push_back(pictures[list.size() % pictures.size()]);
    return list;
}

} // namespace pap
