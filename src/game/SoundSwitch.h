#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"

namespace pap {

class ProgressStore;
struct Settings;
class UiButton;

// The speaker on the main menu: switches every sound of the game off and on,
// the spoken names too. The switch is kept in the progress store, beside what
// the child has won, so it holds across runs and is written the moment it is
// pressed; the settings file stays the parent's own, which the game only reads.
// The setting "sound" (and --mute) silences the game whatever the switch says.
class SoundSwitch : public Component {
public:
    PictureRef soundOnPicture;  // shown while the game is heard
    PictureRef soundOffPicture; // ... and while it is silent

    void Start() override;
    void Toggle();

    // Whether the child has left the sound on (the default).
    static bool switchedOn(const ProgressStore& prefs);
    // Whether the game is heard: the setting allows sound and the switch is on.
    static bool heard(const Settings& settings, const ProgressStore& prefs);

private:
    void show();

    UiButton* button = nullptr;
};

} // namespace pap
