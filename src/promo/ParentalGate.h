#pragma once

#include "platform/Component.h"
#include "platform/UiButton.h"

#include <string>
#include <vector>

namespace pap {

// Stands in front of the promotion panel, whose buttons lead out of the game.
// It asks a grown-up to tap three numbers written in words ("seven, two, five")
// on the gate's digit buttons, in a new random order every time; a child who
// cannot read them yet gets through by chance once in 720 tries. Only the right
// answer opens the panel; a wrong tap starts over with a new question.
//
// The scene binds "Open" to the control that leads to the panel, "Press" with the
// digit as its text ("0" to "9") to each digit button, and "Close" to the gate's
// own close button.
class ParentalGate : public Component {
public:
    static constexpr int digitsAsked = 3;

    SceneObject* gateWindow = nullptr; // the gate's panel with the question and the digits
    SceneObject* promoPanel = nullptr; // the panel the gate guards
    UiText* questionText = nullptr;    // where the question is shown

    void Open();
    void Press(const std::string& digit);
    void Close();

    // The digits asked, in the order to tap them; empty while the gate is closed.
    const std::vector<int>& question() const { return question_; }
    int digitsTapped() const { return tapped_; }

private:
    void newQuestion(const char* lead);
    SceneObject& require(SceneObject* object, const char* field) const;

    std::vector<int> question_;
    std::vector<int> previous_;
    int tapped_ = 0;
};

} // namespace pap
