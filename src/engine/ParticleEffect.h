#pragma once

#include "engine/Component.h"

#include <string>

namespace pap {

// A particle effect that the draw list shows from its kind, its age and its
// object's position. A finished effect can remove its own object, so that the
// copies of the match stars do not pile up.
class ParticleEffect : public Component {
public:
    std::string kind = "stars"; // "stars", "confetti"
    double duration = 1.0;      // seconds of one play
    bool loop = false;          // plays until stopped
    bool playOnStart = false;
    bool destroyWhenDone = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last Play.
    double age() const;
    int playCount() const { return playCount_; }
    int stopCount() const { return stopCount_; }

    void Start() override;
    void Update() override;

private:
    bool playing_ = false;
    long long playedAtFrame_ = 0;
    int playCount_ = 0;
    int stopCount_ = 0;
};

// An animation controller's named boolean parameters (the promotion envelope's "Play").
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Every SetBool in order, for whoever watches the controller.
    const std::vector<std::pair<std::string, bool>>& history() const { return history_; }

private:
    std::vector<std::pair<std::string, bool>> history_;
};

} // namespace pap
