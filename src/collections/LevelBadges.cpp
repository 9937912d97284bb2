#include "collections/LevelBadges.h"

#include "collections/PrefKeys.h"

#include "engine/Engine.h"
#include "platform/ProgressStore.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pap {

namespace {

float wave(long long frame, int period) {
    return static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(frame) / period));
}

} // namespace

void LevelBadges::Start() {
    won_.assign(buttons.size(), false);
    Engine* engine = &this->engine();
    const ObjectId self = object().id();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            throw std::runtime_error("LevelBadges on " + object().path() + ": button " + std::to_string(i) +
                                     " is none");
        won_[i] = engine->prefs().GetInt(completionKey(static_cast<int>(i) + 1)) == flagSet;
        // Found again by id at the press, so a press never reaches a component that is gone.
        const int index = static_cast<int>(i);
        buttons[i]->onLockedPress.push_back([engine, self, index] {
            SceneObject* owner = engine->objectById(self);
            if (auto* badges = owner ? owner->getComponent<LevelBadges>() : nullptr)
                badges->pressedWhileLocked(index);
        });
    }
    showBadges();
}

void LevelBadges::Update() {
    showBadges();
    animate();
}

SceneObject* LevelBadges::badge(int index, const std::string& name) const {
    return buttons[static_cast<std::size_t>(index)]->object().findChild(name);
}

void LevelBadges::setActive(SceneObject* badge, bool active) {
    if (badge && badge->activeSelf() != active) badge->SetActive(active);
}

// Locks follow the buttons as LevelManager left them, every frame, so the two never disagree.
void LevelBadges::showBadges() {
    next_ = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool locked = !buttons[i]->interactable;
        if (!locked && !won_[i] && next_ < 0) next_ = index;
        setActive(badge(index, lockBadge), locked);
        setActive(badge(index, starBadge), won_[i]);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
        setActive(badge(static_cast<int>(i), nextBadge), static_cast<int>(i) == next_);

    SceneObject* wanted = next_ < 0 ? nullptr : &buttons[static_cast<std::size_t>(next_)]->object();
    if (wanted == pulsing_) return;
    if (pulsing_) pulsing_->size = nextRestSize_;
    pulsing_ = wanted;
    pulseFrame_ = 0;
    if (pulsing_) nextRestSize_ = pulsing_->size;
}

void LevelBadges::animate() {
    if (pulsing_) {
        const float scale = 1 + pulseScale * (0.5f + 0.5f * wave(pulseFrame_++, pulseFrames));
        pulsing_->size = nextRestSize_ * scale;
    }
    for (auto it = shakes_.begin(); it != shakes_.end();) {
        SceneObject& shaken = buttons[static_cast<std::size_t>(it->first)]->object();
        Shake& s = it->second;
        if (++s.frame >= shakeFrames) {
            shaken.localPosition = s.rest;
            it = shakes_.erase(it);
            continue;
        }
        // Three quick swings that die away.
        const float fade = 1 - static_cast<float>(s.frame) / shakeFrames;
        shaken.localPosition = s.rest;
        shaken.localPosition.x += shakeAmplitude * fade * wave(s.frame, shakeFrames / 3);
        ++it;
    }
}

// The buttons have moved to their places in the new shape: a shake or a pulse
// goes on from there, not from where they rested before.
void LevelBadges::CanvasShapeChanged() {
    shakes_.clear();
    if (pulsing_) nextRestSize_ = pulsing_->size;
}

void LevelBadges::pressedWhileLocked(int index) {
    // A second tap during a shake starts it again from where the button rests.
    const Vec3 rest = shakes_.count(index) ? shakes_[index].rest
                                           : buttons[static_cast<std::size_t>(index)]->object().localPosition;
    shakes_[index] = {rest, 0};
    engine().audio().play(sfxLocked);
}

} // namespace pap
