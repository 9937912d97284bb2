/*
 * Sets which level buttons can be pressed, from the stored wins and the grown-ups' setting. Start
 * only calls Refresh, which can run again whenever either has changed.
 */
#include "collections/LevelManager.h"

#include "collections/PrefKeys.h"

#include "engine/Engine.h"
#include "platform/ProgressStore.h"

#include <stdexcept>

namespace pap {

void LevelManager::Start() {
    Refresh();
}

void LevelManager::Refresh() {
    const bool everyLevel = engine().settings().everyLevelOpen;
    // The first level's button is always as the scene made it.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        UiButton* button = buttons[i];
        if (!button)
            throw std::runtime_error("LevelManager on " + object().path() + ": button " + std::to_string(i) +
                                     " is none");
        // Index i is level i + 1, so i is also the number of the level before: buttons[1], for
        // level 2, reads Level1Button. Assigning both outcomes lets a later Refresh close a button
        // again.
        button->interactable =
            everyLevel || engine().prefs().GetInt(completionKey(static_cast<int>(i))) == flagSet;
    }
}

} // namespace pap
