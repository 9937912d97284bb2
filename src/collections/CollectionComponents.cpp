/*
 * Ties the text names that scenes use to the C++ members of the collection classes. Each add names
 * a class, and the method and field calls chained to it belong to that class. A string changed
 * here no longer matches the scenes that use it, while a C++ member can be renamed as long as its
 * string stays.
 */
#include "collections/CollectionComponents.h"

#include "collections/CatCollection.h"
#include "collections/CollectionMenuController.h"
#include "collections/GalleryImageShower.h"
#include "collections/ImageEnable.h"
#include "collections/LevelBadges.h"
#include "collections/LevelManager.h"

namespace pap {

void registerCollectionComponents(ComponentRegistry& registry) {
    registry.add<CatCollection>("CatCollection")
        .method("PickThisCategory", &CatCollection::PickThisCategory)
        .field("categoryImages", &CatCollection::categoryImages)
        .field("closedCardLooks", &CatCollection::closedCardLooks)
        .field("pages", &CatCollection::pages);
    registry.add<ImageEnable>("ImageEnable")
        .method("showPopup", &ImageEnable::showPopup)
        .method("closePopup", &ImageEnable::closePopup)
        .field("pickMenus", &ImageEnable::pickMenus)
        .field("popupWindow", &ImageEnable::popupWindow)
        .field("popupImage", &ImageEnable::popupImage);
    // Registered by name alone, with no method or field for a scene to refer to.
    registry.add<GalleryImageShower>("GalleryImageShower");
    registry.add<LevelManager>("LevelManager")
        .method("Refresh", &LevelManager::Refresh)
        .field("buttons", &LevelManager::buttons);
    registry.add<LevelBadges>("LevelBadges")
        .field("buttons", &LevelBadges::buttons)
        .field("sfxLocked", &LevelBadges::sfxLocked)
        .field("lockBadge", &LevelBadges::lockBadge)
        .field("starBadge", &LevelBadges::starBadge)
        .field("nextBadge", &LevelBadges::nextBadge);
    registry.add<CollectionMenuController>("CollectionMenuController")
        .method("NextPage", &CollectionMenuController::NextPage)
        .method("PreviousPage", &CollectionMenuController::PreviousPage)
        .field("pages", &CollectionMenuController::pages)
        .field("pages1", &CollectionMenuController::pages1);
}

} // namespace pap
