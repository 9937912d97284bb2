#include "game/GrownUpsCorner.h"

#include "ads/ScriptForADS.h"
#include "collections/CatCollection.h"
#include "collections/GrownUpsChoices.h"
#include "collections/LevelManager.h"
#include "collections/PrefKeys.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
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

// A label in each of the game's languages, in the order of spokenLanguages():
// en, fr, de, es.
using Words = std::array<const char*, 4>;

struct Label {
    const char* path; // below the corner's object
    Words words;
};

// Names of languages are written as their speakers write them.
constexpr Label labels[] = {
    {"Title", {"For grown-ups", "Pour les adultes", "F\u00fcr Erwachsene", "Para adultos"}},
    {"Language/system/Label", {"System", "Syst\u00e8me", "System", "Sistema"}},
    {"Language/en/Label", {"English", "English", "English", "English"}},
    {"Language/fr/Label", {"Fran\u00e7ais", "Fran\u00e7ais", "Fran\u00e7ais", "Fran\u00e7ais"}},
    {"Language/de/Label", {"Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
    {"Language/es/Label", {"Espa\u00f1ol", "Espa\u00f1ol", "Espa\u00f1ol", "Espa\u00f1ol"}},
    {"Miss/0.7/Label", {"0.7 s", "0,7 s", "0,7 s", "0,7 s"}},
    {"Miss/1.5/Label", {"1.5 s", "1,5 s", "1,5 s", "1,5 s"}},
    {"Miss/3/Label", {"3 s", "3 s", "3 s", "3 s"}},
    {"PhotosFolder/Label", {"Photos folder", "Dossier photos", "Fotoordner", "Carpeta de fotos"}},
    {"Photos/Add/Label", {"Add photos", "Ajouter", "Hinzuf\u00fcgen", "A\u00f1adir"}},
    {"Photos/Clear/Label", {"Remove photos", "Retirer", "Entfernen", "Quitar"}},
    {"Afresh/Label", {"Start afresh", "Recommencer", "Neu beginnen", "Empezar de nuevo"}},
    {"Games/Label", {"Our games", "Nos jeux", "Unsere Spiele", "Nuestros juegos"}},
    {"Children/Label", {"Children", "Enfants", "Kinder", "Ni\u00f1os"}},
    {"Privacy/Label", {"Privacy", "Confidentialit\u00e9", "Datenschutz", "Privacidad"}},
};

// The switches: a label that says what is switched and whether it is on.
struct Switch {
    const char* path;
    Words words;
    bool (*on)(const Settings&);
};
constexpr Words onWords = {"on", "oui", "an", "s\u00ed"};
constexpr Words offWords = {"off", "non", "aus", "no"};
constexpr Switch switches[] = {
    {"Sound/Label", {"Sound", "Son", "Ton", "Sonido"}, [](const Settings& s) { return s.sound; }},
    {"EveryLevel/Label",
     {"Every level", "Tous les niveaux", "Alle Level", "Todos los niveles"},
     [](const Settings& s) { return s.everyLevelOpen; }},
    {"Advertising/Label",
     {"Ads", "Pubs", "Werbung", "Anuncios"},
     [](const Settings& s) { return s.advertising; }},
};

constexpr Words photosPlay = {"photos play", "photos en jeu", "Fotos im Spiel", "fotos en juego"};
constexpr Words leftOut = {"Left out", "\u00c9cart\u00e9es", "Nicht dabei", "Fuera"};
// The notes shown in full; the rest are counted.
constexpr std::size_t notesShown = 3;

// "photo /home/me/photos/x.jpg skipped: why" reads "x.jpg: why"; other lines as they are.
std::string shortNote(const std::string& line) {
    constexpr std::string_view head = "photo ", middle = " skipped: ";
    const auto at = line.find(middle);
    if (!line.starts_with(head) || at == std::string::npos) return line;
    const std::filesystem::path file = line.substr(head.size(), at - head.size());
    return file.filename().string() + ": " + line.substr(at + middle.size());
}

std::size_t languageIndex(const std::string& language) {
    const auto& all = spokenLanguages();
    const auto at = std::find(all.begin(), all.end(), language);
    return at == all.end() ? 0 : static_cast<std::size_t>(at - all.begin());
}

// The object at a path of child names below from ("Language/fr"); null when none.
SceneObject* below(const SceneObject& from, std::string_view path) {
    const auto slash = path.find('/');
    SceneObject* child = from.findChild(std::string(path.substr(0, slash)));
    if (!child || slash == std::string_view::npos) return child;
    return below(*child, path.substr(slash + 1));
}

void setChosen(SceneObject* control, bool chosen) {
    SceneObject* mark = control ? control->findChild("Chosen") : nullptr;
    if (mark && mark->activeSelf() != chosen) mark->SetActive(chosen);
}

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
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            link += c;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        link += escaped;
    }
    return link;
}

} // namespace

void GrownUpsCorner::Start() {
    // Where the platform has a picker of its own (the browser's), there is no folder to open.
    if (SceneObject* folder = below(object(), "PhotosFolder"); folder && engine().photoPicker())
        folder->SetActive(false);
    showChoices();
}

void GrownUpsCorner::showChoices() {
    const Settings& s = engine().settings();
    for (const std::string choice : {"system", "en", "fr", "de", "es"})
        setChosen(below(object(), "Language/" + choice), choice == languageChoiceName(s));
    for (const char* wait : {"0.7", "1.5", "3"})
        setChosen(below(object(), std::string("Miss/") + wait), missName(s.missSeconds) == wait);
    if (SceneObject* sound = below(object(), "Sound"))
        if (auto* button = sound->getComponent<UiButton>(); button && soundOnPicture && soundOffPicture)
            button->image.picture = s.sound ? soundOnPicture : soundOffPicture;
    showLabels(s.language);
    showPhotos(s.language);
}

void GrownUpsCorner::showLabels(const std::string& language) {
    const std::size_t at = languageIndex(language);
    for (const Label& label : labels)
        if (SceneObject* o = below(object(), label.path))
            if (auto* text = o->getComponent<UiText>()) text->text = label.words[at];
    for (const Switch& s : switches)
        if (SceneObject* o = below(object(), s.path))
            if (auto* text = o->getComponent<UiText>())
                text->text =
                    std::string(s.words[at]) + ": " + (s.on(engine().settings()) ? onWords : offWords)[at];
}

void GrownUpsCorner::showPhotos(const std::string& language) {
    if (!photosText) return;
    // A few photos are repeated to fill a category: each counts once.
    std::set<const Picture*> photos;
    const std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
        if (const auto* category = o.getComponent<CatCollection>())
            for (const PictureRef& picture : category->categoryImages->items())
                if (picture && picture->look().photo) photos.insert(picture.get());
        for (const auto& child : o.children()) count(*child);
    };
    for (const auto& root : engine().roots()) count(*root);
    const std::size_t at = languageIndex(language);
    photosText->text = std::to_string(photos.size()) + " " + photosPlay[at];
    if (!photoNotesText) return;
    std::string notes;
    for (std::size_t i = 0; i < photoNotes.size() && i < notesShown; ++i)
        notes += (i == 0 ? std::string(leftOut[at]) + ": " : std::string("; ")) + shortNote(photoNotes[i]);
    if (photoNotes.size() > notesShown) notes += " (+" + std::to_string(photoNotes.size() - notesShown) + ")";
    photoNotesText->text = notes;
}

void GrownUpsCorner::change(const char* choice, const Settings& settings) {
    engine().changeSettings(settings);
    storeGrownUpsChoice(choice, settings, engine().prefs());
    showChoices();
}

void GrownUpsCorner::SetLanguage(const std::string& choice) {
    Settings s = engine().settings();
    if (!chooseSpokenLanguage(choice, s))
        throw std::invalid_argument("GrownUpsCorner on " + object().path() +
                                    ": SetLanguage needs system, en, fr, de or es, not \"" + choice + "\"");
    change("language", s);
    engine().audio().play(spokenName(samplePicture));
}

void GrownUpsCorner::SetMissDelay(const std::string& seconds) {
    Settings s = engine().settings();
    const auto& all = missMillisecondChoices;
    const auto chosen = std::find_if(std::begin(all), std::end(all),
                                     [&](int ms) { return missName(ms / 1000.0) == seconds; });
    if (chosen == std::end(all))
        throw std::invalid_argument("GrownUpsCorner on " + object().path() +
                                    ": SetMissDelay needs 0.7, 1.5 or 3, not \"" + seconds + "\"");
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
    levelSelect->requireComponent<LevelManager>().Refresh();
}

void GrownUpsCorner::ToggleAdvertising() {
    Settings s = engine().settings();
    s.advertising = !s.advertising;
    change("advertising", s);
    engine().requireMainCamera().object().requireComponent<ScriptForADS>().AdvertisingChanged();
}

void GrownUpsCorner::OpenPhotosFolder() {
    if (engine().photoPicker())
        throw std::runtime_error("GrownUpsCorner on " + object().path() +
                                 ": this platform picks photos with its own picker, from no folder");
    const std::filesystem::path folder = engine().settings().photosFolder;
    if (folder.empty() || !folder.is_absolute())
        throw std::runtime_error("GrownUpsCorner: the photos' folder \"" + folder.string() +
                                 "\" is not an absolute path");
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
    forgetProgress();
    engine().log().write("progress forgotten: every level and picture starts afresh");
    engine().LoadScene(0);
}

} // namespace pap
