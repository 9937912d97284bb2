/*
 * Checks the sound table against the synthesizer: each listed name must give the samples of its
 * synthesizer method, and a name not listed must be refused. The expected samples are made afresh
 * at the same rate, so no recorded audio is kept here.
 */
#include "sound/SoundTable.h"

#include "sound/SoundSynth.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pap {
namespace {

constexpr int tableRate = 44100; // not the synthesizer tests' own, to show the table hands the rate on

// Each name of the table makes the sound the game has always played under it.
TEST(SoundTable, EachNameMakesItsOwnSound) {
    const SoundSynth synth(tableRate);
    // In alphabetical order, since names() is compared with this list as a sequence; a sound added
    // to the table needs its row in the right place.
    const std::vector<std::pair<std::string, std::vector<float>>> sounds{{"applause", synth.applause()},
                                                                         {"locked", synth.locked()},
                                                                         {"match", synth.matchChime()},
                                                                         {"miss", synth.miss()},
                                                                         {"turn", synth.turn()}};
    std::vector<std::string> names;
    for (const auto& [name, samples] : sounds) {
        SCOPED_TRACE(name);
        names.push_back(name);
        EXPECT_TRUE(SoundTable::has(name));
        EXPECT_EQ(SoundTable::problemWith(name), "");
        // Compared float for float, with no tolerance.
        EXPECT_EQ(SoundTable::samples(name, tableRate), samples);
    }
    EXPECT_EQ(SoundTable::names(), names);
}

TEST(SoundTable, ANameItHasNotIsRefusedNamingTheSoundsItHas) {
    // "Match" and "match " show that the lookup neither folds case nor trims spaces.
    for (const std::string name : {"boing", "", "Match", "match ", "say:Dog"}) {
        SCOPED_TRACE(name);
        const std::string problem =
            "the game has no sound \"" + name + "\"; its sounds are applause, locked, match, miss and turn";
        EXPECT_FALSE(SoundTable::has(name));
        EXPECT_EQ(SoundTable::problemWith(name), problem);
        try {
            SoundTable::samples(name, tableRate);
            // Reached only when samples returns normally; an exception of another type passes the
            // catch below and fails the test too.
            ADD_FAILURE() << "samples made for a sound the game has not";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), problem);
        }
    }
}

} // namespace
} // namespace pap
