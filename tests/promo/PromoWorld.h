#pragma once

#include "support/TestWorld.h"

#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "game/RegisterComponents.h"
#include "promo/LinkScript.h"

#include <functional>

namespace pap::test {

// A link opener that refuses the links a test chooses, recording every attempt.
class PickyLinkOpener : public LinkOpener {
public:
    bool open(const std::string& url) override {
        tried.push_back(url);
        return !refuse(url);
    }
    std::string lastFailure() const override { return "no handler"; }

    std::function<bool(const std::string&)> refuse = [](const std::string&) { return false; };
    std::vector<std::string> tried;
};

// The test world with settings of the test's choosing (the engine takes them
// when it is made) and a link opener the test controls.
struct PromoWorld : WorldWith<RecordingAdClient, PickyLinkOpener> {
    explicit PromoWorld(Settings settings = {}) : WorldWith(std::move(settings)) {
        registerAllComponents(registry);
    }

    // The promotion panel: an envelope button with its animation, and LinkScript.
    LinkScript& panel() {
        auto& panel = engine.createRoot("Promo", Space::Screen);
        auto& envelope = panel.addChild("Envelope");
        envelope.addComponent<UiButton>();
        envelope.addComponent<Animator>();
        auto& script = panel.addComponent<LinkScript>();
        script.envelopeButton = envelope.getComponent<UiButton>();
        return script;
    }
};

} // namespace pap::test
