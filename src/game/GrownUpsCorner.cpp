/*
 * Shows the grown-ups' choices on a tree of controls and carries out what those controls ask for.
 * A choice handler copies the engine's settings, alters one field and hands the copy to change(),
 * which applies it, stores it and redraws the corner from the settings then in force. Controls and
 * labels are found by paths of child names, so the tables here and the scene must agree on those
 * names. Counting photos and forgetting progress both walk the whole scene from its roots, looking
 * for categories. Bad arguments and missing objects that a handler needs throw, while a folder
 * that cannot be made or opened is only logged.
 */
#include "game/GrownUpsCorner.h"

#include "ads/ScriptForADS.h"
#include "collections/CatCollection.h"
#include "collections/GrownUpsChoices.h"
#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/GrownUpTexts.h"
#include "platform/Links.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace pap {

namespace {

// The labels, in English: GrownUpTexts writes them in the game's language.
struct Label {
    const char* path; // below the corner's object
    // Serves as the key for grownUpText, so a changed wording here needs its translations changed
    // too.
    const char* english;
};

constexpr Label labels[] = {
    {"Title", "For grown-ups"},
    {"Language/Title", "Language"},
    {"Language/system/Label", "System"},
    {"Miss/0.7/Label", "0.7 s"},
    {"Miss/1.5/Label", "1.5 s"},
    {"Miss/3/Label", "3 s"},
    {"PhotosFolder/Label", "Photos folder"},
    {"Photos/Add/Label", "Add photos"},
    {"Photos/Clear/Label", "Remove photos"},
    {"Afresh/Label", "Start afresh"},
    {"Games/Label", "Our games"},
    {"Children/Label", "Children"},
    {"Privacy/Label", "Privacy"},
};

// The switches: a label that says what is switched and whether it is on.
struct Switch {
    const char* path;
    const char* english;
    // Reads the state from the settings passed in, so a label can't lag behind them. A lambda
    // without captures converts to this plain function pointer, which lets the table be constexpr.
    bool (*on)(const Settings&);
};
constexpr const char* onWord = "on";
constexpr const char* offWord = "off";
constexpr Switch switches[] = {
    {"Sound/Label", "Sound", [](const Settings& s) { return s.sound; }},
    {"EveryLevel/Label", "Every level", [](const Settings& s) { return s.everyLevelOpen; }},
    {"Advertising/Label", "Ads", [](const Settings& s) { return s.advertising; }},
};

constexpr const char* photosPlay = "photos play";
constexpr const char* leftOut = "Left out";
// The notes shown in full; the rest are counted.
constexpr std::size_t notesShown = 3;

// "photo /home/me/photos/x.jpg skipped: why" reads "x.jpg: why", the why in
// language where it is one the game knows; other lines as they are.
std::string shortNote(const std::string& line, const std::string& language) {
    constexpr std::string_view head = "photo ", middle = " skipped: ";
    const auto at = line.find(middle);
    if (!line.starts_with(head) || at == std::string::npos) return line;
    const std::filesystem::path file = line.substr(head.size(), at - head.size());
    return file.filename().string() + ": " + grownUpLine(line.substr(at + middle.size()), language);
}

// The object at a path of child names below from ("Language/fr"); null when none.
SceneObject* below(const SceneObject& from, std::string_view path) {
    // Takes one name per call and recurses on the rest: "Miss/0.7/Label" looks for Miss, then 0.7
    // below it, then Label. Without a slash, substr(0, npos) is the whole path, and that child is
    // the answer.
    const auto slash = path.find('/');
    SceneObject* child = from.findChild(std::string(path.substr(0, slash)));
    if (!child || slash == std::string_view::npos) return child;
    return below(*child, path.substr(slash + 1));
}

// Accepts null, so callers can pass what below() returned without a check; a control with no
// "Chosen" child is left as it is.
void setChosen(SceneObject* control, bool chosen) {
    SceneObject* mark = control ? control->findChild("Chosen") : nullptr;
    if (mark && mark->activeSelf() != chosen) mark->SetActive(chosen);
}

// Names a wait as the controls under "Miss" are named: 0.7 becomes 700 ms and "0.7", 3.0 becomes
// 3000 ms and "3". Rounding comes first because a product just under 700 would otherwise be cut to
// 699 and read "0.6". Only tenths are written, so two waits within the same tenth would share a
// name.
std::string missName(double seconds) {
    const int ms = static_cast<int>(std::lround(seconds * 1000));
    return ms % 1000 == 0 ? std::to_string(ms / 1000)
                          : std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
}

// A folder as a file: link, every byte outside the unreserved set percent-encoded,
// so that no character of the path reaches the opener as anything but a path.
std::string fileLink(const std::filesystem::path& folder) {
    std::string link = "file://";
    for (const char c : folder.string()) {
        // As a signed char, a byte above 127 would widen to a negative int and print as eight hex
        // digits. Unsigned, the two UTF-8 bytes of an e with an acute accent become %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            link += c;
            continue;
        }
        // Room for the percent sign, two hex digits and the closing zero.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        link += escaped;
    }
    return link;
}

// "en, fr, ...": the languages a choice may name.
std::string languageList() {
    std::string list;
    for (const std::string& code : spokenLanguages()) list += (list.empty() ? "" : ", ") + code;
    return list;
}

} // namespace

void GrownUpsCorner::Start() {
    // Where the platform has a picker of its own (the browser's), there is no folder to open.
    if (SceneObject* folder = below(object(), "PhotosFolder"); folder && engine().photoPicker())
        folder->SetActive(false);
    showChoices();
}

// Redraws the whole corner from the engine's settings and keeps no state of its own, so it may be
// called at any time after a change.
void GrownUpsCorner::showChoices() {
    const Settings& s = engine().settings();
    setChosen(below(object(), "Language/system"), languageChoiceName(s) == "system");
    for (const std::string& choice : spokenLanguages())
        setChosen(below(object(), "Language/" + choice), choice == languageChoiceName(s));
    // These names must be spelled as missName() writes them. A wait that matches none of them
    // leaves all three unmarked.
    for (const char* wait : {"0.7", "1.5", "3"})
        setChosen(below(object(), std::string("Miss/") + wait), missName(s.missSeconds) == wait);
    // The picture changes only when both pictures are set; otherwise the button keeps the one it
    // has.
    if (SceneObject* sound = below(object(), "Sound"))
        if (auto* button = sound->getComponent<UiButton>(); button && soundOnPicture && soundOffPicture)
            button->image.picture = s.sound ? soundOnPicture : soundOffPicture;
    showLabels(s.language);
    showPhotos(s.language);
}

// Gathers the English phrases this corner passes to grownUpText. A new phrase belongs in one of
// the tables or in this first list, or callers won't learn of it.
std::vector<std::string> GrownUpsCorner::texts() {
    std::vector<std::string> all = {onWord, offWord, photosPlay, leftOut};
    for (const Label& label : labels) all.emplace_back(label.english);
    for (const Switch& s : switches) all.emplace_back(s.english);
    return all;
}

void GrownUpsCorner::showLabels(const std::string& language) {
    // A path with no object, or an object with no UiText, is skipped silently, so a scene may
    // leave out labels.
    const auto show = [&](const std::string& path, const std::string& words) {
        if (SceneObject* o = below(object(), path))
            if (auto* text = o->getComponent<UiText>()) text->text = words;
    };
    for (const Label& label : labels) show(label.path, grownUpText(label.english, language));
    // Each language's own name, as its speakers write it, whatever the game's language.
    for (const std::string& code : spokenLanguages())
        show("Language/" + code + "/Label", languageOwnName(code));
    // The control that opens the languages says the one in use, and whether it is the system's.
    const Settings& settings = engine().settings();
    const std::string inUse = languageOwnName(settings.language);
    show("LanguageChoice/Label",
         settings.languageFromSystem ? grownUpText("System", language) + " (" + inUse + ")" : inUse);
    // In English this reads "Sound: on" or "Sound: off"; both words are translated separately.
    for (const Switch& s : switches)
        show(s.path, grownUpText(s.english, language) + ": " +
                         grownUpText(s.on(settings) ? onWord : offWord, language));
}

void GrownUpsCorner::showPhotos(const std::string& language) {
    if (!photosText) return;
    // A few photos are repeated to fill a category: each counts once.
    std::set<const Picture*> photos;
    // A std::function rather than auto, because the lambda has to call itself by name for the
    // children.
    const std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
        if (const auto* category = o.getComponent<CatCollection>())
            for (const PictureRef& picture : category->categoryImages->items())
                if (picture && picture->look().photo) photos.insert(picture.get());
        for (const auto& child : o.children()) count(*child);
    };
    for (const auto& root : engine().roots()) count(*root);
    photosText->text = std::to_string(photos.size()) + " " + grownUpText(photosPlay, language);
    if (!photoNotesText) return;
    std::string notes;
    // Five notes a to e read "Left out: a; b; c (+2)". With no notes the text becomes empty, which
    // clears what stood there before.
    for (std::size_t i = 0; i < photoNotes.size() && i < notesShown; ++i)
        notes += (i == 0 ? grownUpText(leftOut, language) + ": " : std::string("; ")) +
                 shortNote(photoNotes[i], language);
    if (photoNotes.size() > notesShown) notes += " (+" + std::to_string(photoNotes.size() - notesShown) + ")";
    photoNotesText->text = notes;
}

// The order matters: showChoices() reads the settings back from the engine, so they must be
// applied first. The name in choice tells storeGrownUpsChoice which setting was altered.
void GrownUpsCorner::change(const char* choice, const Settings& settings) {
    engine().changeSettings(settings);
    storeGrownUpsChoice(choice, settings, engine().prefs());
    showChoices();
}

void GrownUpsCorner::SetLanguage(const std::string& choice) {
    Settings s = engine().settings();
    // Works on the copy, so a refused choice throws before the engine's settings are touched.
    if (!chooseSpokenLanguage(choice, s))
        throw std::invalid_argument("GrownUpsCorner on " + object().path() +
                                    ": SetLanguage needs system or one of " + languageList() + ", not \"" +
                                    choice + "\"");
    change("language", s);
    // Comes after change(), so the sample is asked for with the new language already in force.
    engine().audio().play(spokenName(samplePicture));
}

void GrownUpsCorner::SetMissDelay(const std::string& seconds) {
    Settings s = engine().settings();
    const auto& all = missMillisecondChoices;
    // Compares names, not numbers, which avoids parsing and inexact equality: 700 ms is named
    // "0.7" and matches, while "0.70" is refused.
    const auto chosen = std::find_if(std::begin(all), std::end(all),
                                     [&](int ms) { return missName(ms / 1000.0) == seconds; });
    if (chosen == std::end(all))
        throw std::invalid_argument("GrownUpsCorner on " + object().path() +
                                    ": SetMissDelay needs 0.7, 1.5 or 3, not \"" + seconds + "\"");
    // The divisor must stay a double: 700 / 1000.0 is 0.7, but a division of integers would give
    // 0.
    s.missSeconds = *chosen / 1000.0;
    change("missSeconds", s);
}

void GrownUpsCorner::ToggleSound() {
    Settings s = engine().settings();
    s.sound = !s.sound;
    change("sound", s);
}

void GrownUpsCorner::ToggleEveryLevel() {
    Settings s = engine().settings();
    s.everyLevelOpen = !s.everyLevelOpen;
    change("everyLevelOpen", s);
    if (!levelSelect)
        throw std::runtime_error("GrownUpsCorner on " + object().path() + ": levelSelect is none");
    // The level select lies outside what showChoices() redraws, so it is refreshed separately,
    // once the new setting is in force.
    levelSelect->requireComponent<LevelManager>().Refresh();
}

void GrownUpsCorner::ToggleAdvertising() {
    Settings s = engine().settings();
    s.advertising = !s.advertising;
    change("advertising", s);
    // The call carries no value, so it comes after change(), when the engine's settings already
    // hold the new one.
    engine().requireMainCamera().object().requireComponent<ScriptForADS>().AdvertisingChanged();
}

void GrownUpsCorner::OpenPhotosFolder() {
    // Start() hides the folder's control on such platforms, so a call arriving here means the
    // scene is wired wrongly.
    if (engine().photoPicker())
        throw std::runtime_error("GrownUpsCorner on " + object().path() +
                                 ": this platform picks photos with its own picker, from no folder");
    const std::filesystem::path folder = engine().settings().photosFolder;
    if (folder.empty() || !folder.is_absolute())
        throw std::runtime_error("GrownUpsCorner: the photos' folder \"" + folder.string() +
                                 "\" is not an absolute path");
    // With an error code the filesystem calls report failure without throwing, so it ends in the
    // log. A folder that already exists counts as success.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine().log().write("photos: could not make the folder " + folder.string() +
                             (ec ? ": " + ec.message() : std::string(": something else lies there")));
        return;
    }
    const std::string link = fileLink(folder);
    if (!engine().links().open(link)) {
        const std::string why = engine().links().lastFailure();
        engine().log().write("photos: could not open the folder " + folder.string() +
                             (why.empty() ? "" : " (" + why + ")"));
    }
}

void GrownUpsCorner::forgetProgress() {
    ProgressStore& prefs = engine().prefs();
    // Wins are set to 0, not removed, and only where a key exists, so no new entries are made for
    // levels never played.
    for (int level = firstLevel; level <= lastLevel; ++level)
        if (prefs.HasKey(completionKey(level))) prefs.SetInt(completionKey(level), 0);
    if (prefs.HasKey(lastStartedLevelKey)) prefs.SetInt(lastStartedLevelKey, 0);
    const std::function<void(const SceneObject&)> forget = [&](const SceneObject& o) {
        if (const auto* category = o.getComponent<CatCollection>())
            for (const PictureRef& picture : category->categoryImages->items())
                if (picture && !isGameKey(picture->name()) && prefs.HasKey(picture->name()))
                    prefs.SetInt(picture->name(), 0);
        for (const auto& child : o.children()) forget(*child);
    };
    for (const auto& root : engine().roots()) forget(*root);
}

// The child's wins and seen pictures go; the grown-ups' choices and the
// child's sound switch stay. The scene loads afresh, so every screen shows it.
void GrownUpsCorner::StartAfresh() {
    // Must come before the load, since it finds the seen pictures through the categories of the
    // scene now standing.
    forgetProgress();
    engine().log().write("progress forgotten: every level and picture starts afresh");
    engine().loadScene(0);
}

} // namespace pap
