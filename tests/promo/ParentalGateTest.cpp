/*
 * Plays the parental gate in simulated time: a question asks for four digits in words, the right
 * taps in order open the promotion panel, and a wrong one starts a lock and a new question.
 * GateScene builds the menu and runs one frame, and ParentalGateTest adds helpers that tap through
 * the engine as buttons do. Tests read the expected digits from the gate itself, and must take
 * nextLockSeconds before a miss, since the miss raises it. The last part of the state, the lock,
 * outlives closing the gate.
 */
#include "promo/PromoWorld.h"

#include "promo/ParentalGate.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <iostream>
#include <random>
#include <set>

namespace pap {
namespace {

// Menu > Gate (inactive, with the question label), Promo (inactive, the panel).
struct GateScene {
    // Must stay the first member: the references below are initialised from its engine in order of
    // declaration.
    test::PromoWorld world;
    SceneObject& menu = world.engine.createRoot("Menu", Space::Screen);
    ParentalGate& gate = menu.addComponent<ParentalGate>();
    SceneObject& gateWindow = menu.addChild("Gate");
    SceneObject& promo = menu.addChild("Promo");

    GateScene() {
        // Both windows are hidden before the first frame, so the gate starts in the closed state
        // that Open expects to change.
        gateWindow.SetActive(false);
        promo.SetActive(false);
        gate.gateWindow = &gateWindow;
        gate.promoPanel = &promo;
        gate.questionText = &gateWindow.addChild("Question").addComponent<UiText>();
        gate.progressText = &gateWindow.addChild("Progress").addComponent<UiText>();
        world.frames(1);
    }
};

struct ParentalGateTest : ::testing::Test, GateScene {
    void press(int digit) { world.engine.callMethod(gate, "Press", std::to_string(digit)); }
    void answer(const std::vector<int>& digits) {
        for (int d : digits) press(d);
    }
    // Any other digit would do; the remainder keeps it a single one, so 9 gives 0.
    static int wrongDigitFor(int right) { return (right + 1) % 10; }
    // Answers wrongly and waits out the lock that follows.
    void missAndWait() {
        // Read before the tap, because the miss moves it on to the following lock. The gate must
        // be open, unlocked and without taps so far, or the first digit of the question is not the
        // one awaited.
        const double lock = gate.nextLockSeconds();
        press(wrongDigitFor(gate.question()[0]));
        world.seconds(lock);
    }
};

TEST_F(ParentalGateTest, TheRightAnswerOpensThePanelAndClosesTheGate) {
    world.engine.callMethod(gate, "Open");
    EXPECT_TRUE(gateWindow.activeSelf());
    const std::vector<int> asked = gate.question();
    ASSERT_EQ(asked.size(), 4u);
    // A set drops duplicates, so four entries mean four different digits.
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 4u);

    EXPECT_EQ(gate.progressText->text, "\u25CB \u25CB \u25CB \u25CB");
    press(asked[0]);
    press(asked[1]);
    press(asked[2]);
    EXPECT_EQ(gate.progressText->text, "\u25CF \u25CF \u25CF \u25CB");
    EXPECT_FALSE(promo.activeSelf());
    press(asked[3]);
    EXPECT_TRUE(promo.activeSelf());
    EXPECT_FALSE(gateWindow.activeSelf());
    EXPECT_TRUE(world.log.lines().empty());
}

TEST_F(ParentalGateTest, TheQuestionIsWrittenInWords) {
    // The expected digits follow if each draw counts from the first untaken place in a row of 0 to
    // 9 and the chosen digit swaps into that place. Draw 7 takes 7 and moves 0 to its place; draw
    // 1 skips 1 and takes 2; draw 3 skips 1, 3 and 4 and takes 5; draw 0 takes 3.
    world.random.ints = {7, 1, 3, 0}; // positions among the digits not yet taken, in turn
    gate.Open();
    EXPECT_EQ(gate.question(), (std::vector<int>{7, 2, 5, 3}));
    EXPECT_EQ(gate.questionText->text, "For grown-ups: tap seven, two, five, three");
}

TEST_F(ParentalGateTest, AWrongTapAnywhereStartsOverWithANewQuestion) {
    for (int wrongAt = 0; wrongAt < ParentalGate::digitsAsked; ++wrongAt) {
        SCOPED_TRACE(wrongAt);
        gate.Open();
        const std::vector<int> asked = gate.question();
        const std::string text = gate.questionText->text;
        const double lock = gate.nextLockSeconds();
        for (int i = 0; i < wrongAt; ++i) press(asked[static_cast<std::size_t>(i)]);
        press(wrongDigitFor(asked[static_cast<std::size_t>(wrongAt)]));
        EXPECT_FALSE(promo.activeSelf());
        EXPECT_TRUE(gateWindow.activeSelf());
        // The question is replaced at the miss itself, not when the lock ends.
        EXPECT_NE(gate.question(), asked);
        EXPECT_NE(gate.questionText->text, text);
        EXPECT_EQ(gate.digitsTapped(), 0);
        world.seconds(lock);
        // The old answer's remaining digits do not finish the new question.
        for (int i = wrongAt; i < ParentalGate::digitsAsked; ++i) press(asked[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(promo.activeSelf());
        gate.Close();
        // The old digits above may have caused another miss. The next lock is never shorter than
        // the one running, so waiting that long ends any lock before the next round.
        world.seconds(gate.nextLockSeconds());
    }
}

// Each wrong answer locks the gate: 30 s, then twice as long each time, at most
// 8 minutes. Taps during a lock do nothing; closing and reopening keeps the lock.
TEST_F(ParentalGateTest, AWrongAnswerLocksTheGateLongerEachTimeUpToEightMinutes) {
    gate.Open();
    // The doubling reaches 480 at the fifth miss; the two further entries show that it stays
    // there.
    const double expected[] = {30, 60, 120, 240, 480, 480, 480};
    for (double lock : expected) {
        SCOPED_TRACE(lock);
        ASSERT_EQ(gate.nextLockSeconds(), lock);
        press(wrongDigitFor(gate.question()[0]));
        ASSERT_TRUE(gate.locked());
        const std::vector<int> asked = gate.question();
        EXPECT_THAT(gate.questionText->text, ::testing::HasSubstr("wait"));
        EXPECT_EQ(gate.progressText->text, "");

        // Just before the lock ends the right answer still does nothing.
        world.seconds(lock - 0.1);
        EXPECT_TRUE(gate.locked());
        gate.Close();
        gate.Open();
        ASSERT_TRUE(gate.locked());
        EXPECT_EQ(gate.questionText->text, "Please wait 1 second.");
        const std::vector<int> reopened = gate.question();
        // These are the right digits for the current question, so it is the lock alone that stops
        // them from opening the panel.
        answer(reopened);
        EXPECT_FALSE(promo.activeSelf());
        EXPECT_EQ(gate.digitsTapped(), 0);

        world.seconds(0.2);
        EXPECT_FALSE(gate.locked());
        EXPECT_THAT(gate.questionText->text, ::testing::HasSubstr("For grown-ups: tap"));
        EXPECT_NE(gate.question(), asked);
    }
}

TEST_F(ParentalGateTest, TheLockSaysHowLongToWait) {
    gate.Open();
    const std::pair<double, const char*> waits[] = {{30, "Not quite. Please wait 30 seconds."},
                                                    {60, "Not quite. Please wait 1 minute."},
                                                    {120, "Not quite. Please wait 2 minutes."},
                                                    {240, "Not quite. Please wait 4 minutes."},
                                                    {480, "Not quite. Please wait 8 minutes."}};
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.second);
        ASSERT_EQ(gate.nextLockSeconds(), wait.first);
        press(wrongDigitFor(gate.question()[0]));
        // Read before any time passes, so the text names the full lock: seconds below a minute,
        // then minutes, with "1 minute" in the singular.
        EXPECT_EQ(gate.questionText->text, wait.second);
        world.seconds(wait.first);
    }
}

TEST_F(ParentalGateTest, TheRightAnswerAfterALockOpensThePanelAndTheNextMissLocksBriefly) {
    gate.Open();
    missAndWait();
    missAndWait();
    // Two misses have used up the 30 and 60 second locks. The right answer must bring the next
    // lock back to the first length instead of leaving it at 120.
    ASSERT_EQ(gate.nextLockSeconds(), 120);
    answer(gate.question());
    EXPECT_TRUE(promo.activeSelf());
    EXPECT_EQ(gate.nextLockSeconds(), ParentalGate::firstLockSeconds);
    EXPECT_TRUE(world.log.lines().empty());
}

// A child mashing the gate's controls at random, three taps a second: the ten
// digits and the close button, and a closed gate opened again at once. Over many
// simulated hours the gate opens in fewer than one hour in a hundred.
TEST(ParentalGateMashing, RandomTappingForAnHourAlmostNeverOpensTheGate) {
    constexpr int hours = 100;
    constexpr int framesPerTap = Engine::framesPerSecond / 3;
    constexpr int tapsPerHour = 3 * 60 * 60;
    // A fixed seed makes the run repeatable. The generator lives outside the loop, so each hour
    // goes on with new taps instead of repeating the first hour's.
    std::mt19937 mashing(20261224);
    std::uniform_int_distribution<int> control(0, 10); // 10 is the close button
    int hoursOpened = 0;
    int locks = 0;
    for (int hour = 0; hour < hours; ++hour) {
        GateScene scene;
        // The names bind to GateScene's members in order of declaration, so reordering those
        // members would change what each name means here. A new scene each hour also starts again
        // with the shortest lock.
        auto& [world, menu, gate, gateWindow, promo] = scene;
        gate.Open();
        for (int tap = 0; tap < tapsPerHour && !promo.activeSelf(); ++tap) {
            const int pick = control(mashing);
            // Reopening uses up a tap, and the digit drawn for that tap is dropped.
            if (!gateWindow.activeSelf()) {
                gate.Open();
            } else if (pick == 10) {
                gate.Close();
            } else {
                const bool wasLocked = gate.locked();
                world.engine.callMethod(gate, "Press", std::to_string(pick));
                // Adds one only when this tap took the gate from unlocked to locked; taps during a
                // lock are not counted.
                locks += !wasLocked && gate.locked();
            }
            world.frames(framesPerTap);
        }
        hoursOpened += promo.activeSelf();
    }
    std::cout << "parental gate: opened in " << hoursOpened << " of " << hours << " hours of mashing, "
              << locks << " locks\n";
    // With 100 hours this holds only if none of them opened the gate, as a single one gives 100 <
    // 100.
    EXPECT_LT(hoursOpened * 100, hours);
    // The child does get to try: the gate locks again and again, a dozen times an hour.
    EXPECT_GT(locks, 8 * hours);
}

TEST_F(ParentalGateTest, TheQuestionChangesBetweenAttemptsEvenWhenTheDrawRepeats) {
    world.random.ints = {4, 0, 0, 0, 4, 0, 0, 0}; // the same draw twice
    gate.Open();
    const std::vector<int> first = gate.question();
    EXPECT_EQ(first, (std::vector<int>{4, 1, 2, 3}));
    gate.Close();
    gate.Open();
    // The second draw alone would give 4, 1, 2, 3 again, so the gate has to notice the repeat and
    // ask something else.
    EXPECT_NE(gate.question(), first);

    std::set<std::vector<int>> seen;
    for (int i = 0; i < 12; ++i) {
        const std::vector<int> before = gate.question();
        missAndWait();
        EXPECT_NE(gate.question(), before);
        seen.insert(gate.question());
    }
    // Differing from the previous question could be met by two questions taking turns; more than
    // six different ones among twelve rules that out.
    EXPECT_GT(seen.size(), 6u);
}

TEST_F(ParentalGateTest, CloseHidesTheGateAndTapsOnAClosedGateDoNothing) {
    gate.Open();
    // A copy taken while the gate is open, because closing it empties the question.
    const std::vector<int> asked = gate.question();
    world.engine.callMethod(gate, "Close");
    EXPECT_FALSE(gateWindow.activeSelf());
    answer(asked);
    EXPECT_FALSE(promo.activeSelf());
    EXPECT_TRUE(gate.question().empty());
}

TEST_F(ParentalGateTest, ADigitButtonWithABadArgumentIsNamed) {
    gate.Open();
    // An argument must be exactly one digit: nothing, two digits, a letter and a leading space all
    // throw, and the exception passes through callMethod to the caller. None of them counts as a
    // tap.
    for (const char* bad : {"", "12", "x", " 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(world.engine.callMethod(gate, "Press", bad), std::invalid_argument);
    }
    EXPECT_EQ(gate.digitsTapped(), 0);
}

} // namespace
} // namespace pap
