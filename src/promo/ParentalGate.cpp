#include "promo/ParentalGate.h"

#include "platform/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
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

std::string waitText(double seconds) {
    // Rounded up, so that a grown-up who waits as told finds the gate open.
    const int whole = static_cast<int>(std::ceil(seconds - 1e-9));
    if (whole < 60) return whole == 1 ? "1 second" : std::to_string(whole) + " seconds";
    const int minutes = (whole + 59) / 60;
    return minutes == 1 ? "1 minute" : std::to_string(minutes) + " minutes";
}

} // namespace

SceneObject& ParentalGate::require(SceneObject* object, const char* field) const {
    if (!object)
        throw std::runtime_error("ParentalGate on " + this->object().path() + ": " + field + " is none");
    return *object;
}

UiText& ParentalGate::requireText(UiText* text, const char* field) const {
    if (!text) throw std::runtime_error("ParentalGate on " + object().path() + ": " + field + " is none");
    return *text;
}

bool ParentalGate::locked() const {
    return engine().frame() < lockedUntilFrame_;
}

double ParentalGate::lockSecondsLeft() const {
    return static_cast<double>(lockedUntilFrame_ - engine().frame()) / Engine::framesPerSecond;
}

double ParentalGate::nextLockSeconds() const {
    double seconds = firstLockSeconds;
    for (int i = 0; i < wrongAnswers_ && seconds < longestLockSeconds; ++i) seconds *= 2;
    return std::min(seconds, longestLockSeconds);
}

void ParentalGate::newQuestion() {
    question_ = drawDigits(engine().random(), previous_);
    previous_ = question_;
    tapped_ = 0;
}

void ParentalGate::showQuestion() {
    std::string text = "For grown-ups: tap";
    for (std::size_t i = 0; i < question_.size(); ++i)
        text += std::string(i == 0 ? " " : ", ") + digitWords[static_cast<std::size_t>(question_[i])];
    requireText(questionText, "questionText").text = text;
    showProgress();
}

void ParentalGate::showProgress() {
    std::string dots;
    for (int i = 0; i < digitsAsked; ++i)
        dots += std::string(i == 0 ? "" : " ") + (i < tapped_ ? "\u25CF" : "\u25CB");
    requireText(progressText, "progressText").text = dots;
}

// A lock that outlasts a closed gate still holds when it opens again, so closing
// and reopening is no way round it.
void ParentalGate::wrongAnswer() {
    const double seconds = nextLockSeconds();
    ++wrongAnswers_;
    lockedUntilFrame_ = engine().frame() + std::llround(seconds * Engine::framesPerSecond);
    newQuestion();
    requireText(questionText, "questionText").text = "Not quite. Please wait " + waitText(seconds) + ".";
    requireText(progressText, "progressText").text.clear();
    Invoke("Unlock", seconds);
}

void ParentalGate::OpenTo(const std::string& path) {
    SceneObject* target = engine().findPath(path);
    if (!target)
        throw std::invalid_argument("ParentalGate on " + object().path() + ": OpenTo finds no object at \"" +
                                    path + "\"");
    Open();
    opens_ = target;
}

void ParentalGate::Open() {
    opens_ = nullptr;
    require(gateWindow, "gateWindow").SetActive(true);
    newQuestion();
    if (!locked()) {
        showQuestion();
        return;
    }
    requireText(questionText, "questionText").text = "Please wait " + waitText(lockSecondsLeft()) + ".";
    requireText(progressText, "progressText").text.clear();
}

void ParentalGate::Unlock() {
    // Calls for a closed gate find nothing to do.
    if (question_.empty()) return;
    if (locked()) {
        Invoke("Unlock", lockSecondsLeft());
        return;
    }
    showQuestion();
}

void ParentalGate::Press(const std::string& digit) {
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9')
        throw std::invalid_argument("ParentalGate on " + object().path() +
                                    ": Press needs one digit from 0 to 9, not \"" + digit + "\"");
    // A tap that reaches a closed or locked gate has no question to answer.
    if (question_.empty() || locked()) return;
    if (digit[0] - '0' != question_[static_cast<std::size_t>(tapped_)]) {
        wrongAnswer();
        return;
    }
    ++tapped_;
    showProgress();
    if (tapped_ < digitsAsked) return;
    SceneObject& panel = opens_ ? *opens_ : require(promoPanel, "promoPanel");
    opens_ = nullptr;
    question_.clear();
    tapped_ = 0;
    wrongAnswers_ = 0;
    require(gateWindow, "gateWindow").SetActive(false);
    panel.SetActive(true);
}

void ParentalGate::Close() {
    opens_ = nullptr;
    question_.clear();
    tapped_ = 0;
    require(gateWindow, "gateWindow").SetActive(false);
}

} // namespace pap
