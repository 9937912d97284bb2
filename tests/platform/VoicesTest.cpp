/*
 * Checks two things: which language the game speaks, and how a picture's name turns into a spoken
 * sound and back. The language tests are tables whose rows give a setting with a made-up
 * environment, or a list of browser tags, and the language code expected from them. The
 * environment goes in through a lookup function, so no variable of the test process has to be set.
 * The remaining tests hold fixed the order of the language list, the "say:" form of a sound's name
 * and the names a voice file may have.
 */
#include "platform/Voices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pap {
namespace {

TEST(Voices, TheLanguageComesFromTheSettingElseLanguagesListElseTheLocaleElseEnglish) {
    struct Case {
        std::string setting;
        std::map<std::string, std::string> environment;
        std::string language;
    };
    // Among the locale variables, LC_ALL goes before LC_MESSAGES and that before LANG, and the
    // first one not empty decides alone. So LC_ALL "C" gives "en" even with a French LANG, whereas
    // a LANGUAGE list without a spoken language passes the choice on.
    const Case cases[] = {
        {"", {}, "en"},
        {"fr", {}, "fr"},
        {"de", {{"LANGUAGE", "it"}, {"LANG", "fr_FR.UTF-8"}}, "de"}, // the setting over everything
        {"pt-BR", {{"LANG", "pt_PT.UTF-8"}}, "pt-BR"},
        {"", {{"LANG", "es_ES.UTF-8"}}, "es"},
        {"", {{"LANG", "de_AT"}}, "de"}, // a region the game has no voice of: the language
        {"", {{"LANG", "fr"}}, "fr"},
        {"", {{"LANG", "it_IT.UTF-8"}}, "it"},
        {"", {{"LANG", "nl_BE.UTF-8"}}, "nl"},
        {"", {{"LANG", "sv_FI.UTF-8@euro"}}, "sv"},
        {"", {{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {"", {{"LANG", "pt_PT.UTF-8"}}, "pt-PT"},
        {"", {{"LANG", "pt"}}, "pt-PT"},          // the C library's "pt" is Portugal's
        {"", {{"LANG", "pt_AO.UTF-8"}}, "pt-PT"}, // Angola writes as Portugal does
        {"", {{"LANG", "tr_TR.UTF-8"}}, "tr"},
        {"", {{"LC_MESSAGES", "cs_CZ.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "cs"},
        {"", {{"LC_ALL", "fi_FI.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "fr_FR"}}, "fi"},
        {"", {{"LC_ALL", ""}, {"LANG", "pl_PL.UTF-8"}}, "pl"},  // set but empty: not set
        {"", {{"LANG", "nb_NO.UTF-8"}}, "en"},                  // a language without voices
        {"", {{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, "en"}, // the C locale decides: English
        {"", {{"LANG", "C.UTF-8"}}, "en"},
        // LANGUAGE: its list in order, over every locale variable.
        {"", {{"LANGUAGE", "fr"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {"", {{"LANGUAGE", "nb:da:sv:de"}, {"LC_ALL", "de_DE.UTF-8"}}, "sv"},
        {"", {{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "pt_PT.UTF-8"}}, "pt-BR"},
        {"", {{"LANGUAGE", "de_CH:en_GB"}}, "de"},
        {"", {{"LANGUAGE", "nb:da"}, {"LANG", "nl_NL.UTF-8"}}, "nl"}, // none spoken: the locale decides
        {"", {{"LANGUAGE", ":"}, {"LANG", "it_IT"}}, "it"},
        {"", {{"LANGUAGE", ""}, {"LANG", "tr_TR"}}, "tr"},
        {"it", {{"LANG", "xx_XX"}}, "it"},
        {"xx", {{"LANG", "de_DE"}}, "de"}, // a setting without voices falls through
        {"FR", {}, "en"},
        {"pt", {{"LANG", "sv_SE"}}, "sv"}, // a setting names one of the game's codes exactly
    };
    for (const Case& c : cases) {
        // Answers as getenv does: null for a variable the row leaves out, an empty string for one
        // set to nothing. The pointer leads into the row's own map, so it stays valid for the
        // whole call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        std::string environment;
        for (const auto& [name, value] : c.environment) environment += name + "=" + value + " ";
        EXPECT_EQ(chooseLanguage(c.setting, lookup), c.language)
            << "setting \"" << c.setting << "\", " << environment;
    }
}

// The browser's navigator.languages, in its order of preference.
TEST(Voices, TheBrowsersFirstLanguageTheGameSpeaksIsTaken) {
    struct Case {
        std::vector<std::string> tags;
        std::string language;
    };
    // Case does not matter in a tag: "pt-br" gives "pt-BR", while the setting "FR" above is not
    // taken as "fr".
    const Case cases[] = {
        {{}, "en"},
        {{"fr-FR"}, "fr"},
        {{"de-AT", "en"}, "de"},
        {{"pt-BR", "pt", "en"}, "pt-BR"},
        {{"pt-br"}, "pt-BR"},
        {{"pt"}, "pt-PT"},
        {{"pt-PT", "pt-BR"}, "pt-PT"},
        {{"nb-NO", "da", "sv-SE", "en"}, "sv"},
        {{"ja", "ko"}, "en"},
        {{"", "C", "zh-Hant-TW", "cs"}, "cs"},
        {{"en-GB", "fr"}, "en"},
        {{"tr", "de"}, "tr"},
    };
    for (const Case& c : cases) {
        std::string tags;
        // The quotes keep an empty tag visible in a failure's message.
        for (const std::string& tag : c.tags) tags += "\"" + tag + "\" ";
        EXPECT_EQ(firstSpokenLanguage(c.tags), c.language) << tags;
    }
}

TEST(Voices, EveryLanguageHasItsOwnNameAndAStableOrder) {
    // A stored choice numbers the languages: the first four keep their numbers.
    const std::vector<std::string> first(spokenLanguages().begin(), spokenLanguages().begin() + 4);
    EXPECT_EQ(first, (std::vector<std::string>{"en", "fr", "de", "es"}));
    // A code without a name of its own comes back unchanged, as "xx" does below, so a language
    // added without its name fails here.
    for (const std::string& code : spokenLanguages()) EXPECT_NE(languageOwnName(code), code) << code;
    EXPECT_EQ(languageOwnName("pt-BR"), "Portugu\u00eas (Brasil)");
    EXPECT_EQ(languageOwnName("xx"), "xx");
}

TEST(Voices, ASpokenNameIsTheSoundSayAndThePictureName) {
    EXPECT_EQ(spokenName("Dog").name, "say:Dog");
    EXPECT_EQ(pictureSpokenBy(spokenName("FireTruck")), "FireTruck");
    // No picture is found without the whole prefix and at least one character after it.
    EXPECT_EQ(pictureSpokenBy(Sound{"match"}), std::nullopt);
    EXPECT_EQ(pictureSpokenBy(Sound{"say:"}), std::nullopt);
    EXPECT_EQ(pictureSpokenBy(Sound{"sa:Dog"}), std::nullopt);
}

TEST(Voices, OnlyLettersAndDigitsNameAVoiceFile) {
    for (const std::string good : {"Dog", "CD", "Ball2"}) EXPECT_TRUE(isVoiceFileName(good)) << good;
    // The last name is all letters, so its length of 65 alone rules it out.
    const std::string bad[] = {
        "", "../Dog", "a/b", "Dog.opus", "Fire truck", "Chien\xC3\xA9", std::string(65, 'a')};
    for (const std::string& name : bad) EXPECT_FALSE(isVoiceFileName(name)) << name;
}

} // namespace
} // namespace pap
