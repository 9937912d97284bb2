// The children's profiles over the desktop's real SQLite stores in a temporary
// folder: which store answers for a key, and what adding and removing children
// does to the list and the files.

#include "platform/Profiles.h"
#include "platform/Log.h"
#include "platform/linux/PrefsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// Runs Profiles over PrefsStore files in a temporary folder, and checks both what it answers and
// what the files hold afterwards. Device stands for one machine: each open() builds a new Profiles
// over the same folder, as a restart would, and stored() reads one file without going through
// Profiles. The tests let a Profiles go before they open another or call stored(). One Log serves
// the stores and the Profiles alike, so a message from any of them can be looked for in its last
// line.
struct Device {
    explicit Device(const fs::path& dir) : dir(dir) {}

    // Store 1 is handed over already built, while further stores are made or removed by number
    // through the callbacks. Both callbacks hold this, so the Device must outlive the Profiles and
    // stay where it is.
    std::unique_ptr<Profiles> open() {
        Profiles::Stores stores{
            [this](int store) {
                return std::make_unique<PrefsStore>(PrefsStore::profileFile(dir, store), log);
            },
            [this](int store) { PrefsStore::removeFiles(PrefsStore::profileFile(dir, store), {}); },
            "GrownUps/"};
        return std::make_unique<Profiles>(std::make_unique<PrefsStore>(PrefsStore::profileFile(dir, 1), log),
                                          std::move(stores), log);
    }
    // A key that was never written reads as 0, so an expected 0 below means that the value did not
    // land in this store.
    int stored(int store, const std::string& key) {
        return PrefsStore(PrefsStore::profileFile(dir, store), log).GetInt(key);
    }

    fs::path dir;
    Log log;
};

TEST(Profiles, TheDevicesKeysStayInTheFirstStoreAndEveryOtherKeyIsTheChildPlayings) {
    TempDir dir;
    Device device(dir.path());
    {
        auto profiles = device.open();
        profiles->add(3);
        // choose() takes a place in the list, counted from 0, not a store number: place 1 is the
        // child whose file is store 2.
        ASSERT_TRUE(profiles->choose(1));
        for (const char* key : {"Level4Button", "Dog", "SoundOff", "Level", "GrownUps/MissMs"})
            profiles->SetInt(key, 7);
    }
    struct Case {
        const char* key;
        int first, second;
    };
    // Only the key under "GrownUps/" goes to store 1. The sound setting, for one, belongs to the
    // child and is found in store 2.
    const Case cases[] = {{"Level4Button", 0, 7},
                          {"Dog", 0, 7},
                          {"SoundOff", 0, 7},
                          {"Level", 0, 7},
                          {"GrownUps/MissMs", 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(device.stored(1, c.key), c.first);
        EXPECT_EQ(device.stored(2, c.key), c.second);
    }
    // The first child reads the device's keys as the second did.
    auto profiles = device.open();
    // Which child was playing is not carried over to a new Profiles. The first child plays until
    // someone is chosen, so Level4Button reads 0 here although store 2 holds 7.
    EXPECT_FALSE(profiles->chosen());
    EXPECT_EQ(profiles->GetInt("GrownUps/MissMs"), 7);
    EXPECT_EQ(profiles->GetInt("Level4Button"), 0);
}

TEST(Profiles, AddingAndRemovingKeepsTheListAndTheFilesRight) {
    TempDir dir;
    Device device(dir.path());
    auto profiles = device.open();
    ASSERT_EQ(profiles->all().size(), 1u);
    EXPECT_EQ(profiles->all()[0].face, 0);                 // the first face until one is chosen
    EXPECT_THROW(profiles->add(0), std::invalid_argument); // the first child's face
    EXPECT_THROW(profiles->add(Profiles::faceCount), std::invalid_argument); // no such face
    EXPECT_THROW(profiles->remove(0), std::invalid_argument);                // the device's own store
    // With the first child, faces 1 to most - 1 fill the list. The next add must fail for its
    // length, which the exception's type tells apart from a bad face.
    for (int face = 1; face < Profiles::most; ++face) profiles->add(face);
    EXPECT_THROW(profiles->add(Profiles::most), std::length_error);

    // The child playing plays on when one before them goes.
    ASSERT_TRUE(profiles->choose(4));
    profiles->SetInt("Level1Button", 1);
    // The store number is kept because places shift: once the child at place 1 goes, the one at
    // place 4 stands at 3, still with the same file.
    const int playing = profiles->active().store;
    profiles->remove(1);
    EXPECT_EQ(profiles->active().store, playing);
    EXPECT_EQ(profiles->GetInt("Level1Button"), 1);

    // Removing the child playing: the first child plays, and the store goes.
    profiles->remove(profiles->activeIndex());
    EXPECT_EQ(profiles->activeIndex(), 0u);
    EXPECT_FALSE(fs::exists(PrefsStore::profileFile(dir.path(), playing)));
    EXPECT_EQ(profiles->GetInt("Level1Button"), 0);
    profiles.reset();

    const auto again = device.open();
    // The list filled up at six, and two were removed, so four must come back from the files
    // alone.
    ASSERT_EQ(again->all().size(), 4u);
    for (const Profiles::Profile& p : again->all()) EXPECT_NE(p.store, playing);
}

TEST(Profiles, AFaceThatMeansNothingIsNamedAndItsStoreIsNeverGivenAnew) {
    TempDir dir;
    Device device(dir.path());
    {
        PrefsStore first(PrefsStore::profileFile(dir.path(), 1), device.log);
        // The first store lists a child by a face under a key ending in their store number. This
        // entry claims store 2 with a face that does not exist.
        first.SetInt("GrownUps/ProfileFace2", 99);
        PrefsStore second(PrefsStore::profileFile(dir.path(), 2), device.log);
        second.SetInt("Level9Button", 1);
    }
    auto profiles = device.open();
    EXPECT_EQ(profiles->all().size(), 1u);
    ASSERT_FALSE(device.log.lines().empty());
    EXPECT_NE(device.log.lines().back().find("GrownUps/ProfileFace2 holds 99"), std::string::npos)
        << device.log.lines().back();
    profiles->add(2);
    // Store 2 is passed over though no listed child has it, so the new child does not inherit the
    // progress lying there.
    EXPECT_EQ(profiles->all()[1].store, 3);
    profiles.reset();
    EXPECT_EQ(device.stored(2, "Level9Button"), 1); // left as it was
    EXPECT_EQ(device.stored(1, "GrownUps/ProfileFace2"), 99);
}

TEST(Profiles, AFurtherChildsDamagedStoreIsSetAsideAsTheFirstStoreWouldBe) {
    TempDir dir;
    Device device(dir.path());
    {
        auto profiles = device.open();
        profiles->add(1);
        profiles->SetInt("Level1Button", 1); // the first child's
    }
    // Opening the stream empties the file first, so nothing of a database is left in it.
    std::ofstream(PrefsStore::profileFile(dir.path(), 2)) << "no database at all, only words";
    auto profiles = device.open();
    ASSERT_TRUE(profiles->choose(1));
    ASSERT_FALSE(device.log.lines().empty());
    EXPECT_NE(device.log.lines().back().find("is not a valid store"), std::string::npos)
        << device.log.lines().back();
    // The damaged store starts again empty. A 1 here would mean that the first child's progress
    // was showing through.
    EXPECT_EQ(profiles->GetInt("Level1Button"), 0);
    profiles->SetInt("Level2Button", 1);
    profiles.reset();
    EXPECT_EQ(device.stored(1, "Level1Button"), 1);
    EXPECT_EQ(device.stored(2, "Level2Button"), 1); // a fresh store in its place
    int setAside = 0;
    // Each matching name adds 1, so the sum shows that the damaged file was kept, and only once.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        setAside += entry.path().filename().string().starts_with("progress-2.sqlite3.bad-");
    EXPECT_EQ(setAside, 1);
}

TEST(Profiles, AStoreThatCannotBeRemovedIsNamedAndNeverGivenToAnotherChild) {
    TempDir dir;
    Device device(dir.path());
    auto profiles = device.open();
    // add() must not have made the file of store 2 yet, or the folder below could not be created
    // in its place.
    profiles->add(5);
    // Something the game cannot remove in the store's place.
    fs::create_directories(PrefsStore::profileFile(dir.path(), 2) / "inside");
    // The folder is not empty, so a plain delete fails on it. remove() must report that in the log
    // and not throw.
    profiles->remove(1);
    EXPECT_EQ(profiles->all().size(), 1u); // off the list all the same
    ASSERT_FALSE(device.log.lines().empty());
    EXPECT_NE(device.log.lines().back().find("their store stays"), std::string::npos)
        << device.log.lines().back();
    EXPECT_NE(device.log.lines().back().find("progress-2.sqlite3"), std::string::npos)
        << device.log.lines().back();
    // Face 5 is free again, but store 2 is still occupied, so the add fails and the list stays as
    // it was.
    EXPECT_THROW(profiles->add(5), std::runtime_error);
    EXPECT_EQ(profiles->all().size(), 1u);
}

TEST(Profiles, NoChildIsAddedWhereTheListCannotOutliveTheRun) {
    TempDir dir;
    // A link to nowhere in the first store's place: it is kept in memory only.
    fs::create_symlink(dir.path() / "nowhere" / "progress.sqlite3", PrefsStore::profileFile(dir.path(), 1));
    Device device(dir.path());
    auto profiles = device.open();
    try {
        profiles->add(1);
        ADD_FAILURE() << "a child was added";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("the list of children cannot be kept"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(profiles->all().size(), 1u);
    // The refused add leaves no face behind for store 2, not even in memory.
    EXPECT_EQ(profiles->GetInt("GrownUps/ProfileFace2"), 0);
}

} // namespace
} // namespace pap::test
