/*
 * Decides once, at Start, whether a gallery button appears as a seen picture or as a silhouette.
 * The picture already on the button supplies the key, its bare name, under which the seen flag is
 * looked up.
 */
#include "collections/GalleryImageShower.h"

#include "collections/PrefKeys.h"

#include "engine/Engine.h"
#include "platform/ProgressStore.h"

#include <stdexcept>

namespace pap {

void GalleryImageShower::Start() {
    button = object().getComponent<UiButton>();
    if (!button)
        throw std::runtime_error("GalleryImageShower on " + object().path() + ": the object has no button");
    if (!button->image.picture)
        throw std::runtime_error("GalleryImageShower on " + object().path() +
                                 ": the button shows no picture");
    // Only the value 1 counts as seen; tint and interactable both follow this one result, so they
    // can't disagree.
    const bool seen = engine().prefs().GetInt(button->image.picture->name()) == flagSet;
    button->image.tint = seen ? Color::white() : Color::black();
    button->interactable = seen;
}

} // namespace pap
