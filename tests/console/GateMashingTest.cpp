// A child mashing every control within reach for hours, the level buttons,
// Home and the grown-ups' door included: the parental gate's lock, kept in the
// store, holds across every Home, so the child meets a handful of questions an
// hour and the grown-ups' screen stays shut.
//
// PEEKAPAIR_MASH_HOURS sets the hours of play simulated (2 by default).

#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "platform/linux/LinuxPlatform.h"
#include "promo/ParentalGate.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace pap::test {
namespace {

double hoursToMash() {
    const char* text = std::getenv("PEEKAPAIR_MASH_HOURS");
    return text && *text ? std::atof(text) : 2.0;
}

// Every button of the scene, found again after each load of the scene.
class Reach {
public:
    explicit Reach(Engine& engine) : engine_(engine) {}

    // The buttons a child can press now: on screen and interactable.
    std::vector<UiButton*> now() {
        if (loaded_ != engine_.scenesLoaded()) find();
        std::vector<UiButton*> reachable;
        for (UiButton* button : all_)
            if (button->interactable && button->object().activeInHierarchy()) reachable.push_back(button);
        return reachable;
    }

private:
    void find() {
        all_.clear();
        const std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (auto* button = o.getComponent<UiButton>(); button && o.space() == Space::Screen)
                all_.push_back(button);
            for (const auto& child : o.children()) walk(*child);
        };
        for (const auto& root : engine_.roots()) walk(*root);
        loaded_ = engine_.scenesLoaded();
    }

    Engine& engine_;
    std::vector<UiButton*> all_;
    int loaded_ = -1;
};

TEST(GateMashing, AChildMashingEveryControlMeetsAFewQuestionsAnHourAndNeverOpensTheGrownUpsScreen) {
    TempDir dir;
    Log log;
    log.setEchoToStderr(false);
    LinuxPlatform platform;
    SessionOptions options;
    options.dataDir = dir.path() / "data";
    options.seed = 2027;
    options.settings.sound = false;
    options.settings.advertising = false; // the child's taps stay on the game
    GameSession session(options, platform, log);
    Engine& engine = session.engine();
    Reach reach(engine);
    std::mt19937 random(7);

    const double hours = hoursToMash();
    const long long frames = static_cast<long long>(hours * 3600 * Engine::framesPerSecond);
    constexpr int framesBetweenTaps = 20; // three taps a second
    int questions = 0, openings = 0, homes = 0;
    bool asking = false;
    while (engine.frame() < frames) {
        std::vector<UiButton*> buttons = reach.now();
        ASSERT_FALSE(buttons.empty()) << "nothing left to tap at frame " << engine.frame();
        UiButton* button = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
        const bool toHome = button->object().name() == "Home";
        engine.click(*button);
        homes += toHome;
        for (int i = 0; i < framesBetweenTaps; ++i) engine.step();
        // A question shown: the dots are on screen. Count each question once.
        SceneObject* dot = engine.findPath("Menu/ParentalGate/Progress/Dot0");
        const bool shown = dot && dot->activeInHierarchy();
        if (shown && !asking) ++questions;
        asking = shown;
        SceneObject* corner = engine.findPath("Menu/GrownUpsCorner");
        if (corner && corner->activeInHierarchy()) {
            ++openings;
            corner->SetActive(false);
        }
    }
    RecordProperty("questions", questions);
    RecordProperty("homes", homes);
    EXPECT_GT(homes, 100) << "the child never went Home: the test would not test the lock across it";
    // Locks of 30 s doubling to 8 minutes: after the first few, at most one question in 8 minutes.
    EXPECT_LE(questions, static_cast<int>(hours * 60 / 8) + 8)
        << questions << " questions in " << hours << " hours";
    EXPECT_EQ(openings, 0);
}

} // namespace
} // namespace pap::test
