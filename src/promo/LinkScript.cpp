/*
 * Plays the envelope's animation on the promotion panel and opens links for its buttons. Start
 * checks what the scene has set and finds the animator that continueAnim needs later. The four
 * game buttons share openGame, which passes on the package name from the settings, while the
 * privacy page is opened directly and a failure is only logged.
 */
#include "promo/LinkScript.h"

#include "engine/Engine.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "promo/StoreLinks.h"

#include <stdexcept>

namespace pap {

void LinkScript::Start() {
    if (!envelopeButton)
        throw std::runtime_error("LinkScript on " + object().path() + ": envelopeButton is none");
    // The address comes from the scene file: only a plain https address is opened.
    if (!privacyPage.empty() && !isWebPage(privacyPage))
        throw std::runtime_error("LinkScript on " + object().path() + ": privacyPage \"" + privacyPage +
                                 "\" is not a plain https address");
    anim = envelopeButton->object().getComponent<Animator>();
    if (!anim)
        throw std::runtime_error("LinkScript on " + object().path() + ": the envelope " +
                                 envelopeButton->object().path() + " has no Animator");
    anim->SetBool("Play", true);
}

// Sets the same flag as Start, on the animator found there, so it throws if called before Start
// has succeeded.
void LinkScript::continueAnim() {
    if (!anim)
        throw std::runtime_error("LinkScript on " + object().path() +
                                 ": the envelope's animation was never found");
    anim->SetBool("Play", true);
}

// The pointer to member picks which setting to read, at the time of the tap; the text beside it
// names that setting for openStorePage.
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

void LinkScript::goToPrivacy() {
    // Start lets an empty address pass, as a game may have no privacy page, so the address is
    // tested again at the tap.
    if (!isWebPage(privacyPage)) {
        engine().log().write("privacy link: the scene names no plain https privacy page; nothing was opened");
        return;
    }
    LinkOpener& links = engine().links();
    if (links.open(privacyPage)) return;
    // Asked for right after the failed open, before another link can replace the reason.
    const std::string why = links.lastFailure();
    engine().log().write("privacy link: could not open " + privacyPage +
                         (why.empty() ? "" : " (" + why + ")"));
}

} // namespace pap
