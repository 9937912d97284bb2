#include "scene/Category.h"

namespace pap {

PictureRef Category::find(const std::string& pictureName) const {
    for (const auto& p : pictures)
        if (p->name() == pictureName) return p;
    if (cardBack && cardBack->name() == pictureName) return cardBack;
    return nullptr;
}

} // namespace pap
