#pragma once

#include "platform/Sound.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pap {

// The languages the game speaks picture names in, English first (the fallback),
// then in the order the grown-ups' choice stores them (never reordered: a stored
// choice is an index into it). Codes are BCP 47 tags ("fr", "pt-BR").
const std::vector<std::string>& spokenLanguages();
// A language's name as its speakers write it ("Deutsch"); the code itself for
// any other text.
std::string languageOwnName(const std::string& language);

// The sound that speaks a picture's name: "say:" and the name ("say:Dog").
Sound spokenName(const std::string& pictureName);
// The picture name a sound speaks; empty for any other sound.
std::optional<std::string> pictureSpokenBy(const Sound& sound);

// Whether a picture name can name its voice file (<Name>.opus): ASCII letters
// and digits only, so that no name reaches outside the voices folder.
bool isVoiceFileName(const std::string& name);

// The spoken language a locale or a browser's tag asks for; empty when the game
// speaks none of it. The region decides where the game has one of its own
// ("pt_BR", "pt-br" give "pt-BR"), else the language ("de_AT.UTF-8" gives "de");
// Portuguese of any other region, or of none, is Portugal's ("pt", "pt_AO" give
// "pt-PT"), as the C library's own "pt" locale is. "C" and "POSIX" name none.
std::string spokenLanguageOf(std::string_view locale);
// The first of a list of tags (a browser's navigator.languages, in order of
// preference) that the game speaks; English when it speaks none of them.
std::string firstSpokenLanguage(const std::vector<std::string>& tags);

// The language to speak: the setting when it names one of spokenLanguages(),
// else the first of LANGUAGE's list (colon-separated, as gettext reads it) that
// the game speaks, else the first of LC_ALL, LC_MESSAGES and LANG that is set
// (the one the C library would use: a locale the game does not speak gives
// English), else English. lookup reads one variable of the environment (null
// when it is not set).
using EnvironmentLookup = std::function<const char*(const char*)>;
std::string chooseLanguage(const std::string& setting, const EnvironmentLookup& lookup);

} // namespace pap
