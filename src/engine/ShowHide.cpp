/*
 * Passes each call to SceneObject::SetActive, which ignores an unchanged state.
 */
#include "engine/ShowHide.h"

#include "engine/SceneObject.h"

namespace pap {

void ShowHide::Show() {
    object().SetActive(true);
}

void ShowHide::Hide() {
    object().SetActive(false);
}

} // namespace pap
