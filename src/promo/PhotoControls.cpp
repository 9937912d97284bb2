/*
 * Hands the scene's calls to the platform's photo picker, and switches its own object off at start
 * where the engine offers none.
 */
#include "promo/PhotoControls.h"

#include "engine/Engine.h"

#include <stdexcept>

namespace pap {

void PhotoControls::Start() {
    if (!engine().photoPicker()) object().SetActive(false);
}

PhotoPicker& PhotoControls::picker() const {
    PhotoPicker* picker = engine().photoPicker();
    if (!picker)
        throw std::runtime_error("PhotoControls on " + object().path() + ": this platform picks no photos");
    return *picker;
}

void PhotoControls::Pick() {
    picker().pick();
}

void PhotoControls::Clear() {
    picker().clear();
}

} // namespace pap
