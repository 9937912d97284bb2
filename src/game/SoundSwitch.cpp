/*
 * Keeps the sound flag and the speaker picture in step: Toggle stores the flag, then show picks
 * the picture from heard.
 */
#include "game/SoundSwitch.h"

#include "collections/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/UiButton.h"
#include "platform/ProgressStore.h"

#include <stdexcept>

namespace pap {

bool SoundSwitch::switchedOn(const ProgressStore& prefs) {
    // Toggle stores 0 for on, and whatever differs from flagSet reads as on.
    return prefs.GetInt(soundOffKey) != flagSet;
}

bool SoundSwitch::heard(const Settings& settings, const ProgressStore& prefs) {
    return settings.sound && !settings.mute && switchedOn(prefs);
}

void SoundSwitch::Start() {
    button = object().getComponent<UiButton>();
    if (!button) throw std::runtime_error("SoundSwitch on " + object().path() + ": the object has no button");
    show();
}

void SoundSwitch::Toggle() {
    ProgressStore& prefs = engine().prefs();
    prefs.SetInt(soundOffKey, switchedOn(prefs) ? flagSet : 0);
    show();
}

void SoundSwitch::show() {
    // Before Start has found the button, Toggle still stores the flag and only the picture is
    // skipped.
    if (!button) return;
    const PictureRef& picture =
        heard(engine().settings(), engine().prefs()) ? soundOnPicture : soundOffPicture;
    if (picture) button->image.picture = picture;
}

} // namespace pap
