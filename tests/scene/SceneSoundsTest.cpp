// The sounds a scene can name are the game's own: each one has samples, so that
// no frontend is left with silence where the game plays a sound.

#include "SceneTestSupport.h"

#include "collections/LevelBadges.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"
#include "sound/SoundTable.h"

#include <gtest/gtest.h>

#include <set>

namespace pap::test {
namespace {

TEST(SceneSounds, EverySoundTheDefaultSceneCanNameHasSamplesAndItListsEveryOne) {
    const SceneLoader loader(defaultSceneFile(), gameScene());
    const std::vector<std::string>& listed = loader.description().sounds;
    for (const std::string& name : listed) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SoundTable::samples(name, 48000).empty());
    }
    const auto& all = SoundTable::names();
    EXPECT_EQ(std::set(listed.begin(), listed.end()), std::set(all.begin(), all.end()));
}

// A scene that sets none of the sound fields leaves the components' own, which play as well.
TEST(SceneSounds, TheSoundsComponentsPlayUnlessTheSceneSaysOtherwiseAreTheGames) {
    const MainScript main;
    for (const Sound& sound :
         {main.sfxMatch, main.sfxApplause, main.sfxMiss, CustomButton().sfxTurn, LevelBadges().sfxLocked}) {
        SCOPED_TRACE(sound.name);
        EXPECT_TRUE(SoundTable::has(sound.name));
    }
}

} // namespace
} // namespace pap::test
