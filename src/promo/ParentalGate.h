#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "engine/UiButton.h"

#include <array>
#include <string>
#include <vector>

namespace pap {

// Stands in front of the grown-ups' screen, whose controls lead out of the game
// or change what the child meets.
// It asks a grown-up to tap four numbers written in words ("seven, two, five,
// one") on the gate's digit buttons, in a new random order every time. Dots show
// how many digits are in. Only the right answer opens the panel. A wrong tap
// locks the gate for half a minute, twice as long with each further wrong answer
// up to eight minutes, and then asks a new question: a child mashing the digits
// gets a handful of tries an hour, each with one chance in ten thousand. The
// lock and the count of wrong answers are kept in the progress store, so that
// neither Home, a reload of the scene nor a restart ends a lock early. The
// question is asked in the game's language.
//
// The scene binds "Open" to the control that leads to the panel, "Press" with the
// digit as its text ("0" to "9") to each digit button, and "Close" to the gate's
// own close button.
class ParentalGate : public Component {
public:
    static constexpr int digitsAsked = 4;
    static constexpr double firstLockSeconds = 30;
    static constexpr double longestLockSeconds = 8 * 60;

    SceneObject* gateWindow = nullptr; // the gate's panel with the question and the digits
    SceneObject* promoPanel = nullptr; // the panel the gate guards
    UiText* questionText = nullptr;    // where the question is shown
    UiText* progressText = nullptr;    // the dots as text, where the font has them; may be none
    // The dots as pictures, one per digit asked: dotFull once tapped, else dotEmpty.
    std::vector<UiImage*> progressDots;
    PictureRef dotEmpty;
    PictureRef dotFull;

    // Where the lock is kept in the progress store (a grown-ups' key: no picture can write it).
    static constexpr const char* lockSecondsKey = "GrownUps/GateLockSeconds";
    static constexpr const char* wrongAnswersKey = "GrownUps/GateWrongAnswers";
    // How often a running lock's time left is written down.
    static constexpr double keepLockEvery = 5;

    void Open();
    // As Open, but a right answer opens the object at path instead of the panel
    // (a step that must be asked for once more, such as forgetting the progress).
    void OpenTo(const std::string& path);
    void Press(const std::string& digit);
    void Close();
    // Ends a lock that is over: the question can be answered again.
    void Unlock();

    // The digits asked, in the order to tap them; empty while the gate is closed.
    const std::vector<int>& question() const { return question_; }
    int digitsTapped() const { return tapped_; }
    bool locked() const;
    double lockSecondsLeft() const;
    // How long the next wrong answer locks the gate.
    double nextLockSeconds() const;

    // Every English text the gate writes, for the check that each is translated.
    static std::vector<std::string> texts();

private:
    void newQuestion();
    void wrongAnswer();
    void showQuestion();
    void showProgress();
    void showText(const std::string& text);
    void clearProgress();
    void restoreLock();
    void keepLock();
    std::array<std::string, 17> words() const;
    SceneObject& require(SceneObject* object, const char* field) const;
    UiText& requireText(UiText* text, const char* field) const;

    SceneObject* opens_ = nullptr; // what the right answer opens; null for promoPanel
    std::vector<int> question_;
    std::vector<int> previous_;
    int tapped_ = 0;
    int wrongAnswers_ = 0; // since the gate last opened the panel
    long long lockedUntilFrame_ = 0;
    bool restored_ = false; // the stored lock has been read
};

} // namespace pap
