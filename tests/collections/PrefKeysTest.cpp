/*
 * Pins the exact text of the preference keys and the rules that turn mode names into level numbers
 * and keys. Two readers of mode names differ in strictness: one takes the digits from loosely
 * formed names, the other accepts just the names that modeName writes for levels 1 to 100. The
 * last tests keep the key families apart, so that a grown-ups' setting is never taken for level
 * progress. Stored progress is found by these strings, so changing one loses what was saved under
 * it.
 */
#include "collections/PrefKeys.h"
#include "collections/GrownUpsChoices.h"
#include "promo/ParentalGate.h"

#include <gtest/gtest.h>

#include <climits>

namespace pap {
namespace {

TEST(PrefKeys, CompletionKeys) {
    EXPECT_EQ(completionKey(1), "Level1Button");
    EXPECT_EQ(completionKey(37), "Level37Button");
    EXPECT_EQ(completionKey(100), "Level100Button");
    EXPECT_EQ(completionKeyOfMode("Level12"), "Level12Button");
    EXPECT_EQ(completionKeyOfMode("Level007"), "Level7Button"); // read as a number, written again
    EXPECT_EQ(completionKeyOfMode("Hello"), std::nullopt);
    EXPECT_EQ(lastStartedLevelKey, "Level");
}

TEST(PrefKeys, LevelNumberIsTheDigitsAfterTheLastLowercaseL) {
    // The whole rest after that letter must be digits that fit an int: "Level7a" and "Level 7"
    // fail, an empty rest fails, and INT_MAX is the largest number that passes. "LEVEL7" has no
    // lowercase l at all.
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"Level12", 12},
        {"Level101", 101},
        {"level7", 7},
        {"Level007", 7},
        {"xyzl42", 42},
        {"LevelButton", std::nullopt},
        {"Level", std::nullopt},
        {"", std::nullopt},
        {"Level 7", std::nullopt},
        {"Level7a", std::nullopt},
        {"LEVEL7", std::nullopt},
        {"Level-3", std::nullopt},
        {"Level99999999999", std::nullopt},
        {"Level2147483647", INT_MAX},
    };
    for (const auto& [mode, expected] : cases) EXPECT_EQ(levelNumberOfMode(mode), expected) << mode;
}

TEST(PrefKeys, OnlyTheCanonicalModeNamesStartALevel) {
    EXPECT_EQ(levelOfModeName("Level1"), 1);
    EXPECT_EQ(levelOfModeName("Level7"), 7);
    EXPECT_EQ(levelOfModeName("Level100"), 100);
    // "level7" and "Level07" give 7 and "Level101" gives 101 in levelNumberOfMode, yet none of
    // them may start a level here.
    for (const std::string mode : {"level7", "Level07", "Level 7", "Level101", "", "Level0", "Level",
                                   "Level+7", "Level7 ", " Level7", "LEVEL7", "Level1000", "Level-1"})
        EXPECT_EQ(levelOfModeName(mode), std::nullopt) << '"' << mode << '"';
    // The round trip ties this reader to modeName: a change to either one's format or range fails
    // here.
    for (int level = 1; level <= 100; ++level) EXPECT_EQ(levelOfModeName(modeName(level)), level);
}

TEST(PrefKeys, LevelKeyForms) {
    // The form is judged, not the number, so 0 and leading zeros pass. The bare "Level" passes
    // too, being lastStartedLevelKey.
    for (const std::string name :
         {"Level", "Level7Button", "Level100Button", "Level0Button", "Level007Button"})
        EXPECT_TRUE(isLevelKeyForm(name)) << name;
    // The whole name must match, with exact case and at least one digit, so extra text before or
    // after it is refused.
    for (const std::string name : {"level", "Level7", "LevelButton", "Level7button", "Level 7Button", "cat",
                                   "Levels", "Level7Buttons", "", "MyLevel7Button", "Level7xButton"})
        EXPECT_FALSE(isLevelKeyForm(name)) << name;
}

TEST(PrefKeys, TheGrownUpsChoicesAndTheGatesLockAreKeysNoPictureCanWrite) {
    std::vector<std::string> keys = {ParentalGate::lockSecondsKey, ParentalGate::wrongAnswersKey};
    // Taking the keys from the list itself means a newly added choice is checked here without
    // editing the test.
    for (const GrownUpsChoice& choice : grownUpsChoices()) keys.push_back(choice.key);
    for (const std::string& key : keys) {
        EXPECT_TRUE(isGrownUpsKey(key)) << key;
        EXPECT_TRUE(isGameKey(key)) << key;
        EXPECT_FALSE(isLevelKeyForm(key)) << key;
        // A photo's name is a file's name, which never holds the separator.
        EXPECT_NE(key.find('/'), std::string::npos) << key;
    }
    for (const std::string name : {"GrownUps", "Grownups/Sound", "Dog", "SoundOff2"})
        EXPECT_FALSE(isGrownUpsKey(name)) << name;
}

} // namespace
} // namespace pap
