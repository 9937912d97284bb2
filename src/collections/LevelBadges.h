#pragma once

#include "engine/Component.h"
#include "engine/UiButton.h"
#include "platform/Math.h"
#include "platform/Sound.h"

#include <map>
#include <string>
#include <vector>

namespace pap {

// The level-select screen for a child who cannot read yet: a padlock on every
// locked level, a star on every won one, and the next level to play pulsing.
// A tap on a locked level shakes it and plays a sound instead of doing nothing.
// Which levels are open stays LevelManager's affair; this only shows it.
class LevelBadges : public Component {
public:
    // In level order, as LevelManager's: index 0 for level 1.
    std::vector<UiButton*> buttons;
    Sound sfxLocked{"locked"};
    // The badge objects below each button, by name; a button may lack any of them.
    std::string lockBadge = "Lock";
    std::string starBadge = "Star";
    std::string nextBadge = "Next";

    static constexpr int shakeFrames = 24;
    static constexpr float shakeAmplitude = 14; // canvas pixels
    static constexpr int pulseFrames = 60;      // one grow and shrink of the next level
    static constexpr float pulseScale = 0.12f;

    void Start() override;
    void Update() override;
    void CanvasShapeChanged() override;

    // The index in buttons of the level to play next: the first open level not
    // yet won; -1 when every open level is won.
    int nextIndex() const { return next_; }
    bool shaking(int index) const { return shakes_.count(index) != 0; }

private:
    struct Shake {
        Vec3 rest;
        int frame = 0;
    };
    void pressedWhileLocked(int index);
    void showBadges();
    void animate();
    static void setActive(SceneObject* badge, bool active);
    SceneObject* badge(int index, const std::string& name) const;

    std::vector<bool> won_;
    std::map<int, Shake> shakes_;
    int next_ = -1;
    Vec2 nextRestSize_{};
    SceneObject* pulsing_ = nullptr;
    long long pulseFrame_ = 0;
};

} // namespace pap
