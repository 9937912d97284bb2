// The settings the program resolves once, before any frontend runs: the settings
// file with the command line over it.

#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

#include "app/Launch.h"
#include "platform/linux/UserFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pap::test {
namespace {

// Each row pairs the text of a settings file with extra options and the outcome they must give
// together. The first row pins the defaults, sound on and windowed, and the last shows
// --fullscreen agreeing with a file that already asks for it.
TEST(Launch, TheCommandLineTurnsSoundOffAndFullScreenOnOverTheSettingsFile) {
    const struct {
        const char* file;
        std::vector<std::string> args;
        bool sound, fullscreen;
    } cases[] = {
        {R"({})", {}, true, false},
        {R"({"sound": false, "fullscreen": true})", {}, false, true},
        {R"({"sound": true})", {"--mute"}, false, false},
        {R"({"fullscreen": false})", {"--fullscreen"}, true, true},
        {R"({"sound": false, "fullscreen": true})", {"--mute", "--fullscreen"}, false, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "settings.json";
        std::ofstream(file) << c.file;
        std::vector<std::string> args = c.args;
        // The --settings option goes last, after the row's own options, and points at this round's
        // temporary file, so the user's real settings play no part.
        args.insert(args.end(), {"--settings", file.string()});
        QuietLog log;
        const Settings s = resolveSettings(parseCommandLine(args), XdgUserFolders(), log);
        EXPECT_EQ(s.sound, c.sound) << c.file;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.file;
        EXPECT_TRUE(log.lines().empty()) << c.file;
    }
}

TEST(Launch, WithoutTheSettingsOptionTheUsersOwnFileIsRead) {
    TempDir dir;
    // XDG_CONFIG_HOME leads the folder lookup into the temporary directory, so the file written
    // below stands in for the user's own. It has to be set before XdgUserFolders is built further
    // down.
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
    std::filesystem::create_directories(dir.path() / "peekapair");
    std::ofstream(dir.path() / "peekapair" / "settings.json") << R"({"sound": false, "adFillRate": 2})";
    QuietLog log;
    const Settings s = resolveSettings(parseCommandLine({"--fullscreen"}), XdgUserFolders(), log);
    EXPECT_FALSE(s.sound);
    EXPECT_TRUE(s.fullscreen);
    // A bad value is refused in the log, naming the setting, and keeps its default.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("adFillRate"), std::string::npos) << log.lines()[0];
    // Comparing with a fresh Settings instead of a literal keeps this true if the default changes.
    EXPECT_EQ(s.adFillRate, Settings{}.adFillRate);
}

// The file's language wins over the locale, and the locale over English. A region is dropped from
// de_CH, giving de, but kept from pt_BR, giving pt-BR, since Portuguese is told apart by region.
TEST(Launch, TheLanguageOfTheSpokenNamesIsResolvedOnce) {
    const struct {
        const char* file;
        const char* lang;
        const char* language;
    } cases[] = {
        {R"({})", nullptr, "en"},
        {R"({})", "de_CH.UTF-8", "de"},
        {R"({"language": "es"})", "fr_FR.UTF-8", "es"},
        {R"({"language": "xx"})", "fr_FR.UTF-8", "fr"}, // refused in the log; the locale decides
        {R"({"language": "pt-PT"})", "pt_BR.UTF-8", "pt-PT"},
        {R"({})", "pt_BR.UTF-8", "pt-BR"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // LC_ALL and LC_MESSAGES outrank LANG by the POSIX rules, so a value left over from the
        // machine running the test would hide the row's own. A null lang stands for a system that
        // names no locale.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang),
            list("LANGUAGE", nullptr);
        std::ofstream(dir.path() / "settings.json") << c.file;
        QuietLog log;
        const Settings s = resolveSettings(
            parseCommandLine({"--settings", (dir.path() / "settings.json").string()}), XdgUserFolders(), log);
        EXPECT_EQ(s.language, c.language) << c.file;
    }
}

} // namespace
} // namespace pap::test
