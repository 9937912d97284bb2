#include "promo/PromoWorld.h"

#include "promo/ParentalGate.h"

#include <gtest/gtest.h>

#include <set>

namespace pap {
namespace {

// Menu > Gate (inactive, with the question label), Promo (inactive, the panel).
struct ParentalGateTest : ::testing::Test {
    test::PromoWorld world;
    SceneObject& menu = world.engine.createRoot("Menu", Space::Screen);
    ParentalGate& gate = menu.addComponent<ParentalGate>();
    SceneObject& gateWindow = menu.addChild("Gate");
    SceneObject& promo = menu.addChild("Promo");

    ParentalGateTest() {
        gateWindow.SetActive(false);
        promo.SetActive(false);
        gate.gateWindow = &gateWindow;
        gate.promoPanel = &promo;
        gate.questionText = &gateWindow.addChild("Question").addComponent<UiText>();
        world.frames(1);
    }

    void press(int digit) { world.engine.callMethod(gate, "Press", std::to_string(digit)); }
    void answer(const std::vector<int>& digits) {
        for (int d : digits) press(d);
    }
    static int wrongDigitFor(int right) { return (right + 1) % 10; }
};

TEST_F(ParentalGateTest, TheRightAnswerOpensThePanelAndClosesTheGate) {
    world.engine.callMethod(gate, "Open");
    EXPECT_TRUE(gateWindow.activeSelf());
    const std::vector<int> asked = gate.question();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 3u);

    press(asked[0]);
    press(asked[1]);
    EXPECT_FALSE(promo.activeSelf());
    press(asked[2]);
    EXPECT_TRUE(promo.activeSelf());
    EXPECT_FALSE(gateWindow.activeSelf());
    EXPECT_TRUE(world.log.lines().empty());
}

TEST_F(ParentalGateTest, TheQuestionIsWrittenInWords) {
    world.random.ints = {7, 1, 3}; // positions among the digits not yet taken, in turn
    gate.Open();
    EXPECT_EQ(gate.question(), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(gate.questionText->text, "For grown-ups: tap seven, two, five");
}

TEST_F(ParentalGateTest, AWrongTapAnywhereStartsOverWithANewQuestion) {
    for (int wrongAt = 0; wrongAt < 3; ++wrongAt) {
        SCOPED_TRACE(wrongAt);
        gate.Open();
        const std::vector<int> asked = gate.question();
        const std::string text = gate.questionText->text;
        for (int i = 0; i < wrongAt; ++i) press(asked[static_cast<std::size_t>(i)]);
        press(wrongDigitFor(asked[static_cast<std::size_t>(wrongAt)]));
        EXPECT_FALSE(promo.activeSelf());
        EXPECT_TRUE(gateWindow.activeSelf());
        EXPECT_NE(gate.question(), asked);
        EXPECT_NE(gate.questionText->text, text);
        EXPECT_EQ(gate.digitsTapped(), 0);
        // The old answer's remaining digits do not finish the new question.
        for (int i = wrongAt; i < 3; ++i) press(asked[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(promo.activeSelf());
    }
}

TEST_F(ParentalGateTest, TheQuestionChangesBetweenAttemptsEvenWhenTheDrawRepeats) {
    world.random.ints = {4, 0, 0, 4, 0, 0}; // the same draw twice
    gate.Open();
    const std::vector<int> first = gate.question();
    EXPECT_EQ(first, (std::vector<int>{4, 1, 2}));
    gate.Close();
    gate.Open();
    EXPECT_NE(gate.question(), first);

    std::set<std::vector<int>> seen;
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> before = gate.question();
        press(wrongDigitFor(before[0]));
        EXPECT_NE(gate.question(), before);
        seen.insert(gate.question());
    }
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(ParentalGateTest, CloseHidesTheGateAndTapsOnAClosedGateDoNothing) {
    gate.Open();
    const std::vector<int> asked = gate.question();
    world.engine.callMethod(gate, "Close");
    EXPECT_FALSE(gateWindow.activeSelf());
    answer(asked);
    EXPECT_FALSE(promo.activeSelf());
    EXPECT_TRUE(gate.question().empty());
}

TEST_F(ParentalGateTest, ADigitButtonWithABadArgumentIsNamed) {
    gate.Open();
    for (const char* bad : {"", "12", "x", " 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(world.engine.callMethod(gate, "Press", bad), std::invalid_argument);
    }
    EXPECT_EQ(gate.digitsTapped(), 0);
}

} // namespace
} // namespace pap
