/*
 * Reads a JSON settings object into a Settings value by way of a table with one entry per setting.
 * An entry pairs the JSON key with a function that checks a value and stores it, and with another
 * that reads the member back for the log. Loading starts from a default Settings, looks each key
 * up in the table and hands its value to that entry. A check stores nothing unless the value
 * passes, which is how a refused setting keeps its default while the other keys still take effect.
 */
#include "scene/SettingsFile.h"

#include "platform/Log.h"
#include "platform/UserFolders.h"
#include "platform/Voices.h"
#include "scene/JsonFile.h"
#include "scene/SceneError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace pap {

namespace {

// Why a value is refused; empty when it is taken.
using Check = std::function<std::string(const Json& value, Settings& settings)>;

// One row of the settings table. The key is a borrowed pointer, so it must outlive the table, as
// the string literals given below do.
struct SettingField {
    const char* key;
    // Writes to the settings only on the path that returns an empty text; loadSettings relies on
    // this and undoes nothing after a refusal.
    Check apply;
    std::function<Json(const Settings&)> current;
};

// Plain range comparisons do not depend on the locale, and a byte of a non-ASCII character is
// simply not a letter, even where char is signed.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Advertising identifiers look like "ca-app-pub-123~456" or "ca-app-pub-123/456".
std::string adIdProblem(const std::string& id) {
    // An empty text is refused here, so writing "" in the file does not blank an identifier but
    // keeps the default.
    if (id.empty() || id.size() > 100) return "must be an identifier of 1 to 100 characters";
    for (char c : id) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) &&
            std::string_view("-_.~/").find(c) == std::string_view::npos)
            return "may hold only letters, digits and - _ . ~ /";
    }
    return {};
}

// A store package identifier goes into a link that is opened, so only the
// package name form is taken: dot-separated names of letters, digits and _,
// each starting with a letter ("com.example.game").
std::string packageProblem(const std::string& id) {
    // The loop keeps one bit of state: atStart means the next character must open a name.
    // "com.example" opens two names and passes, while "com..game" meets a dot at a start,
    // "com.1up" a digit at a start, and both are refused.
    const std::string rule = "must be a package name such as com.example.game";
    if (id.empty() || id.size() > 255) return rule;
    std::size_t segments = 0;
    bool atStart = true;
    for (char c : id) {
        if (c == '.') {
            if (atStart) return rule;
            atStart = true;
            continue;
        }
        if (atStart && !isAsciiLetter(c)) return rule;
        if (!atStart && !isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') return rule;
        // A name is counted at its first letter, so an empty one never adds to the count.
        if (atStart) ++segments;
        atStart = false;
    }
    // A trailing dot leaves atStart set, as in "com.example.", and a single name such as "game"
    // counts only one segment; both are refused.
    return atStart || segments < 2 ? rule : std::string();
}

// The language of the spoken names: one the game has voices for.
std::string languageProblem(const std::string& language) {
    const auto& all = spokenLanguages();
    if (std::find(all.begin(), all.end(), language) != all.end()) return {};
    std::string list;
    // Quotes each name and puts a comma before all but the first, so names en and de would read
    // "en", "de" in the log line.
    for (const auto& l : all) list += (list.empty() ? "\"" : ", \"") + l + "\"";
    return "must be one of " + list;
}

// Checks the form alone and not whether the folder exists. An empty path is taken, and what counts
// as absolute follows the platform's path rules.
std::string folderProblem(const std::string& path) {
    if (path.empty() || std::filesystem::path(path).is_absolute()) return {};
    return "must be an absolute path to a folder, such as /home/me/Pictures/family";
}

std::string categoryIdProblem(const std::string& id) {
    // all_of holds for an empty range, so an empty id is taken. Only the form is checked; an id
    // that matches no category passes here.
    const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_';
    });
    return plain && id.size() <= 64 ? std::string()
                                    : "must be the id of one of the game's categories, such as toys";
}

// Builds the table entry for a string member. The lambdas outlive this call, so they capture the
// member pointer and the check function by value.
SettingField text(const char* key, std::string Settings::*member,
                  std::string (*problemOf)(const std::string&)) {
    return {key,
            [member, problemOf](const Json& value, Settings& settings) -> std::string {
                if (!value.is_string()) return "must be a text";
                const auto id = value.get<std::string>();
                // The member is assigned only after this test, so a refused text leaves it as it
                // was.
                if (auto problem = problemOf(id); !problem.empty()) return problem;
                settings.*member = id;
                return {};
            },
            [member](const Settings& settings) { return Json(settings.*member); }};
}

// Builds the entry for a numeric member, with both bounds included. The one rule text answers a
// wrong type and a wrong range alike, and it must outlive the table because only its pointer is
// copied.
SettingField number(const char* key, double Settings::*member, double low, double high, const char* rule) {
    return {key,
            [=](const Json& value, Settings& settings) -> std::string {
                // JSON integers count as numbers too, so 1 is as good as 1.0.
                if (!value.is_number()) return rule;
                const double x = value.get<double>();
                // NaN compares false with both bounds and would slip through them, hence the
                // separate test for a finite value.
                if (!std::isfinite(x) || x < low || x > high) return rule;
                settings.*member = x;
                return {};
            },
            [member](const Settings& settings) { return Json(settings.*member); }};
}

SettingField flag(const char* key, bool Settings::*member) {
    return {key,
            [member](const Json& value, Settings& settings) -> std::string {
                // Only the JSON words true and false are taken; 1 or "true" in quotes is refused.
                if (!value.is_boolean()) return "must be true or false";
                settings.*member = value.get<bool>();
                return {};
            },
            [member](const Settings& settings) { return Json(settings.*member); }};
}

const std::vector<SettingField>& settingFields() {
    // Built on the first call and kept until the program ends, so the pointers that fieldNamed
    // returns stay valid.
    static const std::vector<SettingField> fields = {
        text("adAppId", &Settings::adAppId, adIdProblem),
        text("adBannerUnitId", &Settings::adBannerUnitId, adIdProblem),
        text("adInterstitialUnitId", &Settings::adInterstitialUnitId, adIdProblem),
        text("adRewardedUnitId", &Settings::adRewardedUnitId, adIdProblem),
        number("adFillRate", &Settings::adFillRate, 0.0, 1.0, "must be a number from 0 to 1"),
        number("adLoadSeconds", &Settings::adLoadSeconds, 0.0, 3600.0,
               "must be a number of seconds from 0 to 3600"),
        number("adMinutesBetween", &Settings::adMinutesBetween, 0.0, 24 * 60.0,
               "must be a number of minutes from 0 to 1440"),
        flag("advertising", &Settings::advertising),
        number("missSeconds", &Settings::missSeconds, 0.3, 5.0, "must be a number of seconds from 0.3 to 5"),
        flag("everyLevelOpen", &Settings::everyLevelOpen),
        text("tamborilPackage", &Settings::tamborilPackage, packageProblem),
        text("quenlowPackage", &Settings::quenlowPackage, packageProblem),
        text("brisvanePackage", &Settings::brisvanePackage, packageProblem),
        text("ombricalPackage", &Settings::ombricalPackage, packageProblem),
        flag("sound", &Settings::sound),
        flag("fullscreen", &Settings::fullscreen),
        text("language", &Settings::language, languageProblem),
        text("photosFolder", &Settings::photosFolder, folderProblem),
        text("photosCardBack", &Settings::photosCardBack, categoryIdProblem),
    };
    return fields;
}

const SettingField* fieldNamed(const std::string& key) {
    // Compares the text exactly, so "Sound" does not find "sound". Null tells the caller that the
    // key is unknown.
    for (const SettingField& field : settingFields())
        if (key == field.key) return &field;
    return nullptr;
}

// A value as the player wrote it, kept short for the log.
std::string shown(const Json& value) {
    std::string text = value.dump();
    // 57 bytes and three dots make 60, the same length as the longest value shown whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

} // namespace

Settings loadSettings(const fs::path& file, Log& log) {
    Settings settings;
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing.
    if (!fs::exists(fs::status(file, ec))) return settings;

    const std::string where = "Settings file " + file.string();
    Json json;
    try {
        json = readJsonFile(file);
    } catch (const SceneError& e) {
        const std::string place = e.place().empty() ? "" : e.place() + ": ";
        log.write(where + ": " + place + e.problem() + "; every setting keeps its default");
        // No key has been applied yet at this point, so the value returned is all defaults.
        return settings;
    }
    // Iterating over an array would yield its indexes as keys and report "0", "1" and so on as
    // unknown settings, and null would pass in silence.
    if (!json.is_object()) {
        log.write(where + " must hold one JSON object of settings, not " + shown(json) +
                  "; every setting keeps its default");
        return settings;
    }

    // A second, untouched copy lets the log quote the default whatever has been stored in settings
    // so far.
    const Settings defaults;
    for (const auto& [key, value] : json.items()) {
        const SettingField* field = fieldNamed(key);
        if (!field) {
            // Dumping the key as JSON quotes it and escapes line breaks, so an odd key still takes
            // one log line.
            log.write(where + ": " + Json(key).dump() + " is not a setting of this game and is ignored");
            continue;
        }
        // A refusal only logs and the loop goes on. With adFillRate set to 2, the line says it
        // must be a number from 0 to 1, not 2, and then names the default.
        if (const std::string problem = field->apply(value, settings); !problem.empty())
            log.write(where + ": " + Json(key).dump() + " " + problem + ", not " + shown(value) +
                      "; using the default " + field->current(defaults).dump());
    }
    return settings;
}

// Only joins the path; the file need not exist.
fs::path defaultSettingsFile(const UserFolders& folders) {
    return folders.configFolder() / "settings.json";
}

} // namespace pap
