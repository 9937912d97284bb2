#pragma once

#include "platform/Settings.h"

#include <optional>
#include <string>
#include <vector>

namespace pap {

class Log;
class ProgressStore;

// The grown-ups' choices, kept in the progress store beside the child's
// progress, under "GrownUps/" keys (see PrefKeys.h). A choice the store holds
// overrides the settings file's value; until the grown-ups change it, the file's
// value (or its default) holds. Each choice is one integer:
//
//   GrownUps/Language        0 the system's, 1 en, 2 fr, 3 de, 4 es, 5 it, ... (spokenLanguages() in order)
//   GrownUps/Sound           1 on, 0 off
//   GrownUps/MissMs          how long a missed pair stays up: 700, 1500 or 3000 milliseconds
//   GrownUps/EveryLevelOpen  1 every level's button open, 0 as won
//   GrownUps/Advertising     1 on, 0 off
struct GrownUpsChoice {
    const char* name; // as the console shows it and the corner's controls name it
    std::string key;
    // The stored value of the choice in settings.
    int (*stored)(const Settings& settings);
    // Sets the choice from a stored value; false for a value that means nothing.
    bool (*apply)(int value, Settings& settings);
    const char* values; // what may be stored, for the line about a bad value
};

const std::vector<GrownUpsChoice>& grownUpsChoices();
const GrownUpsChoice& grownUpsChoice(const std::string& name);

// How long a missed pair may stay up, in milliseconds: the game's own first.
inline constexpr int missMillisecondChoices[] = {700, 1500, 3000};

// The file's settings with the stored choices over them. A stored value that
// means nothing is left as it is in the store, with one line on log naming the
// key and the value, and the file's value is used.
Settings withGrownUpsChoices(Settings settings, const ProgressStore& prefs, Log& log);

// Stores the choice of that name as settings hold it.
void storeGrownUpsChoice(const std::string& name, const Settings& settings, ProgressStore& prefs);

// The language choice as text: "system" or a language code.
std::string languageChoiceName(const Settings& settings);
// Sets the language to "system" or one of the spoken languages; false for any other text.
bool chooseSpokenLanguage(const std::string& choice, Settings& settings);

} // namespace pap
