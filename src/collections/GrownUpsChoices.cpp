/*
 * Translates the grown-ups' choices between Settings fields and the integers kept in the progress
 * store. One table pairs each choice's key with a function that reads the field and one that
 * checks and sets it. Loading walks the whole table over the file's settings, while storing looks
 * up a single entry by name. Both language paths, stored number and text, end in
 * chooseSpokenLanguage.
 */
#include "collections/GrownUpsChoices.h"

#include "collections/PrefKeys.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Voices.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pap {

namespace {

// Leaves flag untouched on a refused value, so the setting from the file survives.
bool applyFlag(int value, bool& flag) {
    if (value != 0 && value != flagSet) return false;
    flag = value == flagSet;
    return true;
}

// Stored numbers are list positions plus one, since 0 means the system's language; a language not
// in the list also gives 0. Reordering spokenLanguages() would change the meaning of numbers
// already stored.
int languageIndex(const Settings& s) {
    if (s.languageFromSystem) return 0;
    const auto& all = spokenLanguages();
    const auto at = std::find(all.begin(), all.end(), s.language);
    return at == all.end() ? 0 : static_cast<int>(at - all.begin()) + 1;
}

// The reverse of languageIndex: 2 picks all[1], the second spoken language. The range check must
// come before the indexing.
bool applyLanguage(int value, Settings& s) {
    const auto& all = spokenLanguages();
    if (value < 0 || value > static_cast<int>(all.size())) return false;
    return chooseSpokenLanguage(value == 0 ? "system" : all[static_cast<std::size_t>(value - 1)], s);
}

// Rounds instead of truncating, so a product a hair under 1500 still gives 1500, which applyMiss
// can find by exact comparison.
int missMilliseconds(const Settings& s) {
    return static_cast<int>(std::lround(s.missSeconds * 1000));
}

bool applyMiss(int value, Settings& s) {
    const auto& all = missMillisecondChoices;
    if (std::find(std::begin(all), std::end(all), value) == std::end(all)) return false;
    s.missSeconds = value / 1000.0;
    return true;
}

} // namespace

const std::vector<GrownUpsChoice>& grownUpsChoices() {
    // Static because the table keeps only the c_str() pointer, which must stay valid as long as
    // the table does.
    static const std::string languageValues =
        "0 (the system's) to " + std::to_string(spokenLanguages().size()) + ", one for each spoken language";
    static const std::vector<GrownUpsChoice> choices = {
        {"language", grownUpsKeyPrefix + "Language", languageIndex, applyLanguage, languageValues.c_str()},
        {"sound", grownUpsKeyPrefix + "Sound", [](const Settings& s) { return s.sound ? flagSet : 0; },
         [](int v, Settings& s) { return applyFlag(v, s.sound); }, "0 or 1"},
        {"missSeconds", grownUpsKeyPrefix + "MissMs", missMilliseconds, applyMiss, "700, 1500 or 3000"},
        {"everyLevelOpen", grownUpsKeyPrefix + "EveryLevelOpen",
         [](const Settings& s) { return s.everyLevelOpen ? flagSet : 0; },
         [](int v, Settings& s) { return applyFlag(v, s.everyLevelOpen); }, "0 or 1"},
        {"advertising", grownUpsKeyPrefix + "Advertising",
         [](const Settings& s) { return s.advertising ? flagSet : 0; },
         [](int v, Settings& s) { return applyFlag(v, s.advertising); }, "0 or 1"},
    };
    return choices;
}

const GrownUpsChoice& grownUpsChoice(const std::string& name) {
    for (const GrownUpsChoice& choice : grownUpsChoices())
        if (name == choice.name) return choice;
    throw std::invalid_argument("there is no grown-ups' choice \"" + name + "\"");
}

Settings withGrownUpsChoices(Settings settings, const ProgressStore& prefs, Log& log) {
    for (const GrownUpsChoice& choice : grownUpsChoices()) {
        // 0 is a valid stored value, so a missing key has to be told apart by HasKey, not by the
        // number.
        if (!prefs.HasKey(choice.key)) continue;
        const int value = prefs.GetInt(choice.key);
        // Relies on each apply function changing nothing when it returns false; settings then
        // still holds the file's value.
        if (choice.apply(value, settings)) continue;
        log.write("progress store: " + choice.key + " holds " + std::to_string(value) + ", not " +
                  choice.values + "; the settings file's " + choice.name + " is used");
    }
    return settings;
}

void storeGrownUpsChoice(const std::string& name, const Settings& settings, ProgressStore& prefs) {
    const GrownUpsChoice& choice = grownUpsChoice(name);
    prefs.SetInt(choice.key, choice.stored(settings));
}

std::string languageChoiceName(const Settings& settings) {
    return settings.languageFromSystem ? "system" : settings.language;
}

bool chooseSpokenLanguage(const std::string& choice, Settings& settings) {
    if (choice == "system") {
        // The flag records the choice, and language is filled in as well, so readers of language
        // get a concrete one. With no system language known, the first spoken language stands in.
        settings.languageFromSystem = true;
        settings.language =
            settings.systemLanguage.empty() ? spokenLanguages().front() : settings.systemLanguage;
        return true;
    }
    const auto& all = spokenLanguages();
    if (std::find(all.begin(), all.end(), choice) == all.end()) return false;
    settings.languageFromSystem = false;
    settings.language = choice;
    return true;
}

} // namespace pap
