/*
 * Fills the registry with the three promotion component classes, tying the text names a scene
 * writes to C++ member pointers. The strings are what scenes depend on: renaming a member in C++
 * leaves them working, while changing a string here breaks the scenes that use it.
 */
#include "promo/PromoComponents.h"

#include "promo/LinkScript.h"
#include "promo/ParentalGate.h"
#include "promo/PhotoControls.h"

namespace pap {

void registerPromoComponents(ComponentRegistry& registry) {
    registry.add<LinkScript>("LinkScript")
        .method("continueAnim", &LinkScript::continueAnim)
        .method("goToTamboril", &LinkScript::goToTamboril)
        .method("goToQuenlow", &LinkScript::goToQuenlow)
        .method("goToBrisvane", &LinkScript::goToBrisvane)
        .method("goToOmbrical", &LinkScript::goToOmbrical)
        .method("goToPrivacy", &LinkScript::goToPrivacy)
        .field("envelopeButton", &LinkScript::envelopeButton)
        .field("privacyPage", &LinkScript::privacyPage);
    // Press and OpenTo take one text, the other methods here none. What is not listed, such as
    // locked() or lockSecondsLeft(), can be called from C++ but not by name.
    registry.add<ParentalGate>("ParentalGate")
        .method("Open", &ParentalGate::Open)
        .method("OpenTo", &ParentalGate::OpenTo)
        .method("Press", &ParentalGate::Press)
        .method("Close", &ParentalGate::Close)
        .method("Unlock", &ParentalGate::Unlock)
        .field("gateWindow", &ParentalGate::gateWindow)
        .field("promoPanel", &ParentalGate::promoPanel)
        .field("questionText", &ParentalGate::questionText)
        .field("progressText", &ParentalGate::progressText)
        .field("progressDots", &ParentalGate::progressDots)
        .field("dotEmpty", &ParentalGate::dotEmpty)
        .field("dotFull", &ParentalGate::dotFull);
    registry.add<PhotoControls>("PhotoControls")
        .method("Pick", &PhotoControls::Pick)
        .method("Clear", &PhotoControls::Clear);
}

} // namespace pap
