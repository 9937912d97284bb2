#include "promo/ParentalGate.h"

#include "platform/Engine.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace pap {

namespace {

constexpr std::array<const char*, 10> digitWords = {"zero", "one", "two",   "three", "four",
                                                    "five", "six", "seven", "eight", "nine"};

// Three different digits drawn from the engine's random numbers. When the draw
// repeats the previous question, the last digit moves on to the next one not
// taken, so that no two questions in a row are the same.
std::vector<int> drawDigits(RandomSource& random, const std::vector<int>& previous) {
    std::array<int, 10> pool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> picked;
    for (int i = 0; i < ParentalGate::digitsAsked; ++i) {
        const int left = static_cast<int>(pool.size()) - i;
        int at = i + random.Range(0, left);
        if (i == ParentalGate::digitsAsked - 1 && previous.size() == picked.size() + 1 &&
            std::equal(picked.begin(), picked.end(), previous.begin()) && pool[at] == previous.back())
            at = i + (at - i + 1) % left;
        std::swap(pool[i], pool[at]);
        picked.push_back(pool[i]);
    }
    return picked;
}

} // namespace

SceneObject& ParentalGate::require(SceneObject* object, const char* field) const {
    if (!object)
        throw std::runtime_error("ParentalGate on " + this->object().path() + ": " + field + " is none");
    return *object;
}

void ParentalGate::newQuestion(const char* lead) {
    if (!questionText)
        throw std::runtime_error("ParentalGate on " + object().path() + ": questionText is none");
    question_ = drawDigits(engine().random(), previous_);
    previous_ = question_;
    tapped_ = 0;
    std::string text = lead;
    for (std::size_t i = 0; i < question_.size(); ++i)
        text += std::string(i == 0 ? " " : ", ") + digitWords[static_cast<std::size_t>(question_[i])];
    questionText->text = text;
}

void ParentalGate::Open() {
    require(gateWindow, "gateWindow").SetActive(true);
    newQuestion("For grown-ups: tap");
}

void ParentalGate::Press(const std::string& digit) {
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9')
        throw std::invalid_argument("ParentalGate on " + object().path() +
                                    ": Press needs one digit from 0 to 9, not \"" + digit + "\"");
    // A tap that reaches a closed gate has no question to answer.
    if (question_.empty()) return;
    if (digit[0] - '0' != question_[static_cast<std::size_t>(tapped_)]) {
        newQuestion("Not quite. Tap");
        return;
    }
    if (++tapped_ < digitsAsked) return;
    SceneObject& panel = require(promoPanel, "promoPanel");
    question_.clear();
    tapped_ = 0;
    require(gateWindow, "gateWindow").SetActive(false);
    panel.SetActive(true);
}

void ParentalGate::Close() {
    question_.clear();
    tapped_ = 0;
    require(gateWindow, "gateWindow").SetActive(false);
}

} // namespace pap
