#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"

namespace pap {

// A category: its pictures in the order the levels draw on them, its card back,
// and its gallery. Picking it hands the pictures and the back to the game
// controller for the next level start, and the pictures to the gallery.
class CatCollection : public Component {
public:
    static constexpr int leastPictures = 2;

    PictureListRef categoryImages = PictureList::make();
    PictureRef closedCardLooks;
    SceneObject* pages = nullptr; // the gallery object, with an ImageEnable

    void PickThisCategory();
};

} // namespace pap
