/*
 * Steps through a menu's pages by hiding the active one and showing its neighbour. Start sets the
 * opening state from pages, while stepping works on pages1. NextPage and PreviousPage turn the
 * active page's sibling index into newIndex, then showPageAtIndex activates the page at that
 * place. The wrap-around uses the size of pages1, so it fits only when those pages hold sibling
 * places 0 to n - 1.
 */
#include "collections/CollectionMenuController.h"

#include "engine/Engine.h"
#include "platform/Log.h"

#include <stdexcept>

namespace pap {

SceneObject& CollectionMenuController::page(const std::vector<SceneObject*>& list, const char* field,
                                            std::size_t i) const {
    if (i >= list.size())
        throw std::out_of_range("CollectionMenuController on " + object().path() + ": " + field +
                                " has no entry " + std::to_string(i) + " (it has " +
                                std::to_string(list.size()) + ")");
    if (!list[i])
        throw std::runtime_error("CollectionMenuController on " + object().path() + ": " + field + " entry " +
                                 std::to_string(i) + " is none");
    return *list[i];
}

// An empty pages list throws here, because entry 0 is required.
void CollectionMenuController::Start() {
    page(pages, "pages", 0).SetActive(true);
    for (std::size_t i = 1; i < pages.size(); ++i) page(pages, "pages", i).SetActive(false);
}

void CollectionMenuController::showPageAtIndex() {
    for (std::size_t i = 0; i < pages1.size(); ++i) {
        SceneObject& p = page(pages1, "pages1", i);
        // Compares the place under the parent, not i, so the array may be in any order. Nothing is
        // hidden here; the callers have done that first.
        if (p.siblingIndex() == newIndex) p.SetActive(true);
    }
}

void CollectionMenuController::NextPage() {
    const int n = static_cast<int>(pages1.size());
    for (std::size_t i = 0; i < pages1.size(); ++i) {
        SceneObject& p = page(pages1, "pages1", i);
        if (!p.activeSelf()) continue;
        p.SetActive(false);
        // With 5 pages, place 4 gives (4 + 1) % 5 = 0. If no page is active, newIndex keeps its
        // value and that page is shown again.
        newIndex = (p.siblingIndex() + 1) % n;
    }
    showPageAtIndex();
}

void CollectionMenuController::PreviousPage() {
    const int n = static_cast<int>(pages1.size());
    for (std::size_t i = 0; i < pages1.size(); ++i) {
        SceneObject& p = page(pages1, "pages1", i);
        if (!p.activeSelf()) continue;
        const int index = p.siblingIndex();
        engine().log().debug(p.name() + " : " + std::to_string(index));
        p.SetActive(false);
        newIndex = index == 0 ? n - 1 : index - 1;
    }
    showPageAtIndex();
}

} // namespace pap
