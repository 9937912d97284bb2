#pragma once

#include "engine/Component.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "platform/Settings.h"

#include <string>

namespace pap {

// The promotion panel: starts the envelope's animation and opens the store pages
// of the four sibling games, and the game's privacy page.
class LinkScript : public Component {
public:
    UiButton* envelopeButton = nullptr;
    // What the game keeps and sends, for the grown-ups: an https address, or none.
    std::string privacyPage;

    void Start() override;

    void continueAnim();
    void goToTamboril();
    void goToQuenlow();
    void goToBrisvane();
    void goToOmbrical();
    void goToPrivacy();

    Animator* animator() const { return anim; }

private:
    void openGame(const char* setting, std::string Settings::*package);

    Animator* anim = nullptr;
};

} // namespace pap
