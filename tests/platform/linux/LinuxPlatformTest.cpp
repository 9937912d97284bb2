// The desktop's services as the session gets them, through their interfaces.

#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

#include "platform/linux/LinuxPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pap::test {
namespace {

TEST(LinuxPlatform, KeepsProgressInTheFolderItIsGivenAcrossOpenings) {
    TempDir dir;
    QuietLog log;
    LinuxPlatform platform;
    {
        // This store is gone before the folder is opened again, so the value below is read through
        // a second store.
        auto store = platform.openProgressStore(dir.path(), log);
        store->SetInt("Level3Button", 1);
        store->flush();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "progress.sqlite3"));
    EXPECT_EQ(platform.openProgressStore(dir.path(), log)->GetInt("Level3Button"), 1);
}

TEST(LinuxPlatform, WithoutAFolderTheStoreLivesInTheUsersDataFolder) {
    TempDir dir;
    // Set before the platform is constructed, so the temporary folder is in place whenever the
    // platform looks the variable up.
    ScopedEnv data("XDG_DATA_HOME", dir.path().c_str());
    QuietLog log;
    LinuxPlatform platform;
    EXPECT_EQ(platform.folders().dataFolder(), dir.path() / "peekapair");
    platform.openProgressStore({}, log)->SetInt("dog", 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "peekapair" / "progress.sqlite3"));
}

TEST(LinuxPlatform, ItsPicturesKnowAndDrawTheGamesEmoji) {
    LinuxPlatform platform;
    const PictureCoverage& coverage = platform.pictureCoverage();
    EXPECT_EQ(coverage.firstMissing({0x1F436}), std::nullopt); // dog face
    // U+E000 lies in Unicode's private use area; the answer is that code point itself, past the
    // dog that the font does have.
    EXPECT_EQ(coverage.firstMissing({0x1F436, 0xE000}), std::optional<char32_t>(0xE000));
    EXPECT_EQ(coverage.sourceName(), "NotoColorEmoji.ttf");
    // The same dog, U+1F436, as its four UTF-8 bytes.
    const RgbaImage dog = platform.pictures().render("\xF0\x9F\x90\xB6");
    EXPECT_FALSE(dog.empty());
    EXPECT_EQ(&platform.pictures(), &platform.pictures()); // opened once
}

// How many times a file is mapped into this process.
int mappingsOf(const std::filesystem::path& file) {
    std::ifstream maps("/proc/self/maps");
    const std::string name = file.string();
    int n = 0;
    // A mapped file's path ends its line, so the ends are compared; the length test comes first
    // because the unsigned subtraction would wrap on a shorter line.
    for (std::string line; std::getline(maps, line);)
        n += line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0;
    return n;
}

TEST(LinuxPlatform, TheEmojiFontIsOpenedOnceForTheScenesQuestionsAndThePictures) {
    // The kernel lists resolved paths, so a font reached through a symbolic link would not match
    // by the link's name.
    const auto file = std::filesystem::canonical(EmojiRasterizer::defaultFontFile());
    // A mapping left from before would spoil the counts below, so the test stops here if there is
    // one.
    ASSERT_EQ(mappingsOf(file), 0);
    {
        LinuxPlatform platform;
        EXPECT_EQ(mappingsOf(file), 0); // not before it is needed
        EXPECT_EQ(platform.pictureCoverage().firstMissing({0x1F436}), std::nullopt);
        EXPECT_FALSE(platform.pictures().render("\xF0\x9F\x90\xB6").empty());
        // The variation selector U+FE0F and the joiner U+200D do not count as missing; the first
        // one reported is U+E000.
        EXPECT_EQ(platform.pictureCoverage().firstMissing({0x1F436, 0xFE0F, 0x200D, 0xE000}),
                  std::optional<char32_t>(0xE000));
        EXPECT_EQ(mappingsOf(file), 1);
    }
    // The mapping goes with the platform that opened it.
    EXPECT_EQ(mappingsOf(file), 0);
}

} // namespace
} // namespace pap::test
