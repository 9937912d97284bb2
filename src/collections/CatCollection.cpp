/*
 * Hands a picked category first to the LevelDealer on the main camera's object, then to the
 * ImageEnable on the pages object.
 */
#include "collections/CatCollection.h"

#include "collections/ImageEnable.h"
#include "collections/LevelDealer.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/Log.h"

#include <stdexcept>

namespace pap {

void CatCollection::PickThisCategory() {
    if (!categoryImages)
        throw std::runtime_error("CatCollection on " + object().path() + ": categoryImages is not set");
    // Too few pictures only leave a log line; the category is still handed on.
    if (categoryImages->count() < leastPictures)
        engine().log().write("YOU NEED AT LEAST 2 PICTURES PER COLLECTION");

    LevelDealer& main = engine().requireMainCamera().object().requireComponent<LevelDealer>();
    main.takeCategory(categoryImages, closedCardLooks, object());

    // Checked only now, so the dealer already has the category when this throws.
    if (!pages) throw std::runtime_error("CatCollection on " + object().path() + ": pages is not set");
    pages->requireComponent<ImageEnable>().takeImages(categoryImages);
}

} // namespace pap
