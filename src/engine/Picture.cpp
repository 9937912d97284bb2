/*
 * Bounds-checked access, appending and slicing for picture lists; slices copy the references, not
 * the pictures, so matching by identity still works across lists.
 */
#include "engine/Picture.h"

#include <stdexcept>
#include <string>

namespace pap {

PictureListRef PictureList::make(std::vector<PictureRef> items) {
    return std::make_shared<PictureList>(std::move(items));
}

const PictureRef& PictureList::at(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("picture list: position " + std::to_string(index) + " of a list of " +
                                std::to_string(count()));
    return items_[static_cast<std::size_t>(index)];
}

void PictureList::addRange(const PictureList& other) {
    // Copy first: other may be this very list, whose storage the insert moves.
    std::vector<PictureRef> copy = other.items_;
    items_.insert(items_.end(), copy.begin(), copy.end());
}

PictureListRef PictureList::getRange(int start, int count) const {
    // Subtracting avoids the overflow that start + count could cause. In a list of 10, 3 entries
    // from 8 throw (8 > 7), while 0 entries from 10 give an empty list.
    if (start < 0 || count < 0 || start > this->count() - count)
        throw std::out_of_range("picture list: range of " + std::to_string(count) + " from " +
                                std::to_string(start) + " in a list of " + std::to_string(this->count()));
    return make({items_.begin() + start, items_.begin() + start + count});
}

} // namespace pap
