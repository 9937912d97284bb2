/*
 * Checks that choices kept in the preferences store go over the values of the settings file, and
 * that they survive being stored and read back. The store holds whole numbers, so a language is
 * kept as a code, a time in thousandths of a second and a switch as 0 or 1. Each test opens a
 * store in its own temporary directory, lays its contents over a base of settings and looks at
 * both the result and the log. A number without a meaning must leave the base value standing and
 * be logged.
 */
#include "collections/GrownUpsChoices.h"

#include "platform/linux/PrefsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace pap::test {
namespace {

// The file's values, every one unlike the choices' defaults.
Settings fileSettings() {
    Settings s;
    s.language = "de";
    s.systemLanguage = "fr";
    s.languageFromSystem = false;
    s.sound = true;
    s.missSeconds = 1.5;
    s.everyLevelOpen = false;
    s.advertising = true;
    return s;
}

// One number in the store and what must come of it. For a refused row, holds checks that the
// file's value is still there, as with 1000 for the time, which leaves 1.5 seconds.
struct Stored {
    const char* key;
    int value;
    std::function<bool(const Settings&)> holds; // what the settings say afterwards
    bool refused;
};

TEST(GrownUpsChoices, AStoredChoiceGoesOverTheFileAndOneThatMeansNothingIsNamedAndLeftAlone) {
    // For the language, 0 means following the system, so the file's de gives way to the system's
    // fr. The numbers 1 to 13 pick a language, and 14 and -1 lie just outside that range on either
    // side.
    const std::vector<Stored> cases = {
        {"GrownUps/Language", 0, [](const Settings& s) { return s.languageFromSystem && s.language == "fr"; },
         false},
        {"GrownUps/Language", 1,
         [](const Settings& s) { return !s.languageFromSystem && s.language == "en"; }, false},
        {"GrownUps/Language", 4, [](const Settings& s) { return s.language == "es"; }, false},
        {"GrownUps/Language", 5, [](const Settings& s) { return s.language == "it"; }, false},
        {"GrownUps/Language", 6, [](const Settings& s) { return s.language == "pt-BR"; }, false},
        {"GrownUps/Language", 13, [](const Settings& s) { return s.language == "fi"; }, false},
        {"GrownUps/Language", 14, [](const Settings& s) { return s.language == "de"; }, true},
        {"GrownUps/Language", -1, [](const Settings& s) { return s.language == "de"; }, true},
        {"GrownUps/Sound", 0, [](const Settings& s) { return !s.sound; }, false},
        {"GrownUps/Sound", 2, [](const Settings& s) { return s.sound; }, true},
        {"GrownUps/MissMs", 3000, [](const Settings& s) { return s.missSeconds == 3.0; }, false},
        {"GrownUps/MissMs", 700, [](const Settings& s) { return s.missSeconds == 0.7; }, false},
        {"GrownUps/MissMs", 1000, [](const Settings& s) { return s.missSeconds == 1.5; }, true},
        {"GrownUps/EveryLevelOpen", 1, [](const Settings& s) { return s.everyLevelOpen; }, false},
        {"GrownUps/Advertising", 0, [](const Settings& s) { return !s.advertising; }, false},
        {"GrownUps/Advertising", -7, [](const Settings& s) { return s.advertising; }, true},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        TempDir dir;
        QuietLog log;
        // A new store for each row, so that a number from an earlier row can't affect this one.
        PrefsStore prefs(dir.path() / "progress.sqlite3", log);
        prefs.SetInt(c.key, c.value);
        const Settings s = withGrownUpsChoices(fileSettings(), prefs, log);
        EXPECT_TRUE(c.holds(s));
        // Asserted, because the next check reads the first line of the log.
        ASSERT_EQ(log.lines().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(log.lines()[0].find(c.key), std::string::npos) << log.lines()[0];
        }
        EXPECT_EQ(prefs.GetInt(c.key), c.value); // nothing the store holds is changed
    }
}

// A key that was never stored must not be taken for a stored 0. For the language that would mean
// following the system and give fr instead of de.
TEST(GrownUpsChoices, WithNothingStoredTheFileGivesEveryValue) {
    TempDir dir;
    QuietLog log;
    PrefsStore prefs(dir.path() / "progress.sqlite3", log);
    const Settings s = withGrownUpsChoices(fileSettings(), prefs, log);
    EXPECT_EQ(s.language, "de");
    EXPECT_EQ(s.missSeconds, 1.5);
    EXPECT_TRUE(s.advertising);
    EXPECT_TRUE(log.lines().empty());
}

TEST(GrownUpsChoices, WhatIsStoredReadsBackAsTheSameChoice) {
    TempDir dir;
    QuietLog log;
    PrefsStore prefs(dir.path() / "progress.sqlite3", log);
    Settings chosen = fileSettings();
    ASSERT_TRUE(chooseSpokenLanguage("es", chosen));
    chosen.missSeconds = 3;
    chosen.sound = false;
    chosen.everyLevelOpen = true;
    chosen.advertising = false;
    // Goes through the program's own list of choices, so a choice added there is stored here as
    // well, though its value needs a check of its own below.
    for (const GrownUpsChoice& choice : grownUpsChoices()) storeGrownUpsChoice(choice.name, chosen, prefs);
    // Read back over default settings and not over fileSettings, so a value that failed to reach
    // the store isn't covered up by the base it came from.
    const Settings back = withGrownUpsChoices(Settings{}, prefs, log);
    EXPECT_EQ(back.language, "es");
    EXPECT_FALSE(back.languageFromSystem);
    EXPECT_EQ(back.missSeconds, 3.0);
    EXPECT_FALSE(back.sound);
    EXPECT_TRUE(back.everyLevelOpen);
    EXPECT_FALSE(back.advertising);
    // An unknown language is reported through the return value, which callers have to check.
    EXPECT_FALSE(chooseSpokenLanguage("klingon", chosen));
}

} // namespace
} // namespace pap::test
