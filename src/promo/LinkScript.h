#pragma once

#include "platform/Component.h"
#include "platform/ParticleEffect.h"
#include "platform/Settings.h"
#include "platform/UiButton.h"

namespace pap {

// The promotion panel: starts the envelope's animation and opens the store pages
// of the four sibling games.
class LinkScript : public Component {
public:
    UiButton* envelopeButton = nullptr;

    void Start() override;

    void continueAnim();
    void goToTamboril();
    void goToQuenlow();
    void goToBrisvane();
    void goToOmbrical();

    Animator* animator() const { return anim; }

private:
    void openGame(const char* setting, std::string Settings::*package);

    Animator* anim = nullptr;
};

} // namespace pap
