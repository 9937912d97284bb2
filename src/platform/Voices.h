#pragma once

#include "platform/Sound.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// The languages the game speaks picture names in, English first (the fallback).
const std::vector<std::string>& spokenLanguages();

// The sound that speaks a picture's name: "say:" and the name ("say:Dog").
Sound spokenName(const std::string& pictureName);
// The picture name a sound speaks; empty for any other sound.
std::optional<std::string> pictureSpokenBy(const Sound& sound);

// Whether a picture name can name its voice file (<Name>.opus): ASCII letters
// and digits only, so that no name reaches outside the voices folder.
bool isVoiceFileName(const std::string& name);

// The language to speak: the setting when it names one of spokenLanguages(),
// else the system locale (LC_ALL, then LC_MESSAGES, then LANG, as the C library
// reads them: "fr_FR.UTF-8" gives "fr"), else English. lookup reads one variable
// of the environment (null when it is not set).
using EnvironmentLookup = std::function<const char*(const char*)>;
std::string chooseLanguage(const std::string& setting, const EnvironmentLookup& lookup);

} // namespace pap
