#include "promo/ParentalGate.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "platform/GrownUpTexts.h"
#include "platform/ProgressStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace pap {

namespace {

// The gate's words, in English (GrownUpTexts says them in the game's language):
// the ten digits, then the question, the two waits and the units of time.
enum Word {
    tapWord = 10,
    waitWord,
    notQuiteWord,
    secondWord,
    secondsWord,
    minuteWord,
    minutesWord,
    wordCount
};
constexpr std::array<const char*, wordCount> englishWords = {"zero",
                                                             "one",
                                                             "two",
                                                             "three",
                                                             "four",
                                                             "five",
                                                             "six",
                                                             "seven",
                                                             "eight",
                                                             "nine",
                                                             "For grown-ups: tap",
                                                             "Please wait",
                                                             "Not quite. Please wait",
                                                             "second",
                                                             "seconds",
                                                             "minute",
                                                             "minutes"};
using GateWords = std::array<std::string, wordCount>;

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

std::string waitText(double seconds, const GateWords& words) {
    // Rounded up, so that a grown-up who waits as told finds the gate open.
    const int whole = static_cast<int>(std::ceil(seconds - 1e-9));
    const auto count = [&](int n, Word one, Word many) {
        return std::to_string(n) + " " + words[n == 1 ? one : many];
    };
    if (whole < 60) return count(whole, secondWord, secondsWord);
    return count((whole + 59) / 60, minuteWord, minutesWord);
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

GateWords ParentalGate::words() const {
    GateWords words;
    for (std::size_t i = 0; i < englishWords.size(); ++i)
        words[i] = grownUpText(englishWords[i], engine().settings().language);
    return words;
}

std::vector<std::string> ParentalGate::texts() {
    return {englishWords.begin(), englishWords.end()};
}

void ParentalGate::showText(const std::string& text) {
    requireText(questionText, "questionText").text = text;
}

void ParentalGate::showQuestion() {
    const GateWords said = words();
    std::string text = said[tapWord];
    for (std::size_t i = 0; i < question_.size(); ++i)
        text += std::string(i == 0 ? " " : ", ") + said[static_cast<std::size_t>(question_[i])];
    showText(text);
    showProgress();
}

void ParentalGate::showProgress() {
    std::string dots;
    for (int i = 0; i < digitsAsked; ++i)
        dots += std::string(i == 0 ? "" : " ") + (i < tapped_ ? "\u25CF" : "\u25CB");
    if (progressText) progressText->text = dots;
    for (std::size_t i = 0; i < progressDots.size(); ++i) {
        if (!progressDots[i])
            throw std::runtime_error("ParentalGate on " + object().path() + ": dot " + std::to_string(i) +
                                     " is none");
        progressDots[i]->image.picture = static_cast<int>(i) < tapped_ ? dotFull : dotEmpty;
        progressDots[i]->object().SetActive(true);
    }
}

void ParentalGate::clearProgress() {
    if (progressText) progressText->text.clear();
    for (UiImage* dot : progressDots)
        if (dot) dot->object().SetActive(false);
}

// A lock kept by an earlier scene or run: what was left of it, at most the
// longest lock (a clock that went back never makes it longer).
void ParentalGate::restoreLock() {
    if (restored_) return;
    restored_ = true;
    const ProgressStore& prefs = engine().prefs();
    wrongAnswers_ = std::clamp(prefs.GetInt(wrongAnswersKey), 0, 64);
    const double left = std::clamp(prefs.GetInt(lockSecondsKey), 0, static_cast<int>(longestLockSeconds));
    if (left <= 0) return;
    lockedUntilFrame_ = engine().frame() + std::llround(left * Engine::framesPerSecond);
    Invoke("Unlock", std::min(left, keepLockEvery));
}

// Writes down what is left of the lock, rounded up: a restart never shortens it.
void ParentalGate::keepLock() {
    const int left = locked() ? static_cast<int>(std::ceil(lockSecondsLeft() - 1e-9)) : 0;
    ProgressStore& prefs = engine().prefs();
    if (prefs.GetInt(lockSecondsKey) != left) prefs.SetInt(lockSecondsKey, left);
    if (prefs.GetInt(wrongAnswersKey) != wrongAnswers_) prefs.SetInt(wrongAnswersKey, wrongAnswers_);
}

// A lock that outlasts a closed gate still holds when it opens again, so closing
// and reopening is no way round it.
void ParentalGate::wrongAnswer() {
    const double seconds = nextLockSeconds();
    ++wrongAnswers_;
    lockedUntilFrame_ = engine().frame() + std::llround(seconds * Engine::framesPerSecond);
    keepLock();
    newQuestion();
    const GateWords said = words();
    showText(said[notQuiteWord] + " " + waitText(seconds, said) + ".");
    clearProgress();
    Invoke("Unlock", std::min(seconds, keepLockEvery));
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
    restoreLock();
    newQuestion();
    if (!locked()) {
        showQuestion();
        return;
    }
    const GateWords said = words();
    showText(said[waitWord] + " " + waitText(lockSecondsLeft(), said) + ".");
    clearProgress();
}

void ParentalGate::Unlock() {
    keepLock();
    if (locked()) {
        Invoke("Unlock", std::min(lockSecondsLeft(), keepLockEvery));
        return;
    }
    // Calls for a closed gate find nothing more to do.
    if (question_.empty()) return;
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
    keepLock();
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
