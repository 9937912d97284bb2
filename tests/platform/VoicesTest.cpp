/*
 * Checks how a voice language is chosen, how a picture's name travels inside a sound's name and
 * back, and which names may become voice file names. The functions are called directly with plain
 * values, and the environment comes from a map in the test rather than from the process.
 */
#include "platform/Voices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pap {
namespace {

TEST(Voices, TheLanguageComesFromTheSettingElseTheLocaleElseEnglish) {
    struct Case {
        std::string setting;
        std::map<std::string, std::string> environment;
        std::string language;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG; the first one set and not empty settles
    // it, so LC_ALL=C gives English even with a French LANG.
    const Case cases[] = {
        {"", {}, "en"},
        {"fr", {}, "fr"},
        {"de", {{"LANG", "fr_FR.UTF-8"}}, "de"}, // the setting over the locale
        {"", {{"LANG", "es_ES.UTF-8"}}, "es"},
        {"", {{"LANG", "de_AT"}}, "de"},
        {"", {{"LANG", "fr"}}, "fr"},
        {"", {{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {"", {{"LC_ALL", "es_MX.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "fr_FR"}}, "es"},
        {"", {{"LC_ALL", ""}, {"LANG", "fr_CA.UTF-8"}}, "fr"},  // set but empty: not set
        {"", {{"LANG", "it_IT.UTF-8"}}, "en"},                  // a language without voices
        {"", {{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, "en"}, // the C locale decides: English
        {"", {{"LANG", "C.UTF-8"}}, "en"},
        {"it", {{"LANG", "de_DE"}}, "de"}, // a setting without voices falls through
        {"FR", {}, "en"},
    };
    for (const Case& c : cases) {
        // Answers as std::getenv does: null for a variable that is not set, an empty string for
        // one set to nothing.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(chooseLanguage(c.setting, lookup), c.language) << "setting \"" << c.setting << "\"";
    }
}

TEST(Voices, ASpokenNameIsTheSoundSayAndThePictureName) {
    EXPECT_EQ(spokenName("Dog").name, "say:Dog");
    EXPECT_EQ(pictureSpokenBy(spokenName("FireTruck")), "FireTruck");
    EXPECT_EQ(pictureSpokenBy(Sound{"match"}), std::nullopt);
    // The prefix alone names no picture, so the result is nothing rather than an empty name.
    EXPECT_EQ(pictureSpokenBy(Sound{"say:"}), std::nullopt);
    EXPECT_EQ(pictureSpokenBy(Sound{"sa:Dog"}), std::nullopt);
}

TEST(Voices, OnlyLettersAndDigitsNameAVoiceFile) {
    for (const std::string good : {"Dog", "CD", "Ball2"}) EXPECT_TRUE(isVoiceFileName(good)) << good;
    // Separators, dots, spaces and bytes outside ASCII are refused, and 65 plain letters fail by
    // length alone.
    const std::string bad[] = {
        "", "../Dog", "a/b", "Dog.opus", "Fire truck", "Chien\xC3\xA9", std::string(65, 'a')};
    for (const std::string& name : bad) EXPECT_FALSE(isVoiceFileName(name)) << name;
}

} // namespace
} // namespace pap
