#pragma once

#include "engine/Component.h"

#include <vector>

namespace pap {

// A menu split into pages, one shown at a time, stepped forwards and backwards
// with wrap-around. The pages are ordered by their places under their common
// parent, not by the order of the arrays.
class CollectionMenuController : public Component {
public:
    std::vector<SceneObject*> pages;  // the first is shown at start, the others hidden
    std::vector<SceneObject*> pages1; // the pages the steps go through

    void Start() override;
    void NextPage();
    void PreviousPage();

    int pageIndex() const { return newIndex; }

private:
    SceneObject& page(const std::vector<SceneObject*>& list, const char* field, std::size_t i) const;
    void showPageAtIndex();

    int newIndex = 0;
};

} // namespace pap
