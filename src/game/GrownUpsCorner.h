#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"
#include "engine/UiButton.h"

#include <string>
#include <vector>

namespace pap {

struct Settings;

// The grown-ups' screen, past the parental gate: every choice a parent makes
// inside the game. Each control is a picture with a short label in the game's
// language; a choice takes effect at once and is written to the progress store
// the moment it changes (see GrownUpsChoices.h), so that it holds across Home,
// a restart and a crash.
//
// The scene binds, on the controls below this component's object:
//   "SetLanguage" with "system" or a code of spokenLanguages() ("en", "pt-BR");
//   "SetMissDelay" with "0.7", "1.5" or "3";
//   "ToggleSound", "ToggleEveryLevel", "ToggleAdvertising";
//   "OpenPhotosFolder" (the desktop's folder in the file manager);
//   "StartAfresh", behind the gate once more: forgets the child's progress.
// A choice control named like its choice ("Language/fr", "Miss/1.5") wears its
// "Chosen" child while it is the one in force; a switch's label says on or off.
// The languages lie on a panel of their own ("Language"), opened by the control
// "LanguageChoice", whose label names the language in use.
class GrownUpsCorner : public Component {
public:
    SceneObject* levelSelect = nullptr; // the screen whose LevelManager opens the levels
    UiText* photosText = nullptr;       // how many photos play; may be none
    UiText* photoNotesText = nullptr;   // the photo files left out, and why; may be none
    // What reading the photos said, line by line; the session hands it over.
    std::vector<std::string> photoNotes;
    std::string samplePicture = "Dog"; // said when a language is chosen
    PictureRef soundOnPicture;         // the sound control while the game is heard
    PictureRef soundOffPicture;        // ... and while it is silent

    void Start() override;

    void SetLanguage(const std::string& choice);
    void SetMissDelay(const std::string& seconds);
    void ToggleSound();
    void ToggleEveryLevel();
    void ToggleAdvertising();
    void OpenPhotosFolder();
    void StartAfresh();

    // Shows every control as the settings are now.
    void showChoices();

    // Every English text the corner writes, for the check that each is translated.
    static std::vector<std::string> texts();

private:
    void change(const char* choice, const Settings& settings);
    void showLabels(const std::string& language);
    void showPhotos(const std::string& language);
    void forgetProgress();
};

} // namespace pap
