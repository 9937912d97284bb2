/*
 * Starts the envelope's animation and turns the panel's link buttons into calls of openStorePage.
 * Start must have found the Animator before continueAnim runs, since both set "Play" through the
 * pointer it stores.
 */
#include "promo/LinkScript.h"

#include "platform/Engine.h"
#include "promo/StoreLinks.h"

#include <stdexcept>

namespace pap {

void LinkScript::Start() {
    if (!envelopeButton)
        throw std::runtime_error("LinkScript on " + object().path() + ": envelopeButton is none");
    anim = envelopeButton->object().getComponent<Animator>();
    if (!anim)
        throw std::runtime_error("LinkScript on " + object().path() + ": the envelope " +
                                 envelopeButton->object().path() + " has no Animator");
    anim->SetBool("Play", true);
}

void LinkScript::continueAnim() {
    if (!anim)
        throw std::runtime_error("LinkScript on " + object().path() +
                                 ": the envelope's animation was never found");
    anim->SetBool("Play", true);
}

// The pointer to member picks the package out of the engine's settings at each tap, so no copy is
// kept here. The setting's name goes along for the log line that openStorePage writes on failure.
void LinkScript::openGame(const char* setting, std::string Settings::*package) {
    openStorePage(engine().links(), engine().log(), setting, engine().settings().*package);
}

void LinkScript::goToTamboril() {
    openGame("tamborilPackage", &Settings::tamborilPackage);
}
void LinkScript::goToQuenlow() {
    openGame("quenlowPackage", &Settings::quenlowPackage);
}
void LinkScript::goToBrisvane() {
    openGame("brisvanePackage", &Settings::brisvanePackage);
}
void LinkScript::goToOmbrical() {
    openGame("ombricalPackage", &Settings::ombricalPackage);
}

} // namespace pap
