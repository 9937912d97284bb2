#pragma once

#include "engine/Picture.h"

namespace pap {

class SceneObject;

// The game controller as a category sees it: picking a category hands it the
// pictures and the card back that the next level start deals from.
class LevelDealer {
public:
    virtual void takeCategory(const PictureListRef& pictures, const PictureRef& cardBack,
                              SceneObject& picked) = 0;

protected:
    ~LevelDealer() = default;
};

} // namespace pap
