/*
 * Writes small JSON texts to a temporary settings.json, loads them with loadSettings and compares
 * both the returned Settings and the lines left in the log. A missing file gives defaults and no
 * log line, while a refused value, an unknown key, a text that is no object or a folder in the
 * file's place gives exactly one line naming the file. A single bad value costs only that setting,
 * but a text that fails to parse as an object costs the whole file. The last test sets environment
 * variables to check where the default file lies.
 */
#include "scene/SettingsFile.h"

#include "platform/linux/UserFolders.h"

#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <tuple>

namespace pap {
namespace {

namespace fs = std::filesystem;

// The tuple holds references, not copies, so the Settings passed in must live until the comparison
// is done. A temporary, as in fieldsOf(Settings{}), lasts to the end of the full expression, which
// is long enough for a direct ==, but the result must not be stored.
auto fieldsOf(const Settings& s) {
    return std::tie(s.adAppId, s.adBannerUnitId, s.adInterstitialUnitId, s.adRewardedUnitId, s.adFillRate,
                    s.adLoadSeconds, s.tamborilPackage, s.quenlowPackage, s.brisvanePackage,
                    s.ombricalPackage, s.sound, s.fullscreen, s.photosFolder, s.photosCardBack);
}

// Members are built in the order they are declared, so dir has to stay above file, whose
// initializer calls dir.path().
struct SettingsFileTest : ::testing::Test {
    test::TempDir dir;
    test::QuietLog log;
    fs::path file = dir.path() / "settings.json";

    Settings load(const std::string& text) {
        // The stream is a temporary, closed at the semicolon, so the text is on disk before
        // loadSettings opens the file. Truncating lets one test load several texts in turn.
        std::ofstream(file, std::ios::trunc) << text;
        return loadSettings(file, log);
    }
    bool onlyLineNames(const std::string& what) const {
        // The size is tested first, so front() is never called on an empty log.
        return log.lines().size() == 1 && log.lines().front().find(file.string()) != std::string::npos &&
               log.lines().front().find(what) != std::string::npos;
    }
};

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsSilently) {
    // The parent folder is absent as well, not just the file.
    const Settings settings = loadSettings(dir.path() / "nowhere" / "settings.json", log);
    EXPECT_TRUE(fieldsOf(settings) == fieldsOf(Settings{}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFileTest, EverySettingIsRead) {
    // The zeros show that 0 is a valid value here, and brisvane_2 that a package part may hold an
    // underscore and a digit.
    const Settings s = load(R"({
        "adAppId": "ca-app-pub-1111111111111111~2222222222",
        "adBannerUnitId": "ca-app-pub-1111111111111111/1",
        "adInterstitialUnitId": "ca-app-pub-1111111111111111/2",
        "adRewardedUnitId": "ca-app-pub-1111111111111111/3",
        "adFillRate": 0.25,
        "adLoadSeconds": 0,
        "tamborilPackage": "org.example.tamboril",
        "quenlowPackage": "org.example.quenlow",
        "brisvanePackage": "org.example.brisvane_2",
        "ombricalPackage": "org.example.ombrical",
        "sound": false,
        "fullscreen": true,
        "photosFolder": "/home/kid/Pictures/family",
        "photosCardBack": "toys",
        "adMinutesBetween": 0,
        "advertising": false,
        "missSeconds": 3,
        "everyLevelOpen": true
    })");
    // The streamed message is evaluated only when the check fails, and then the log has a line for
    // front() to return.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(s.adAppId, "ca-app-pub-1111111111111111~2222222222");
    EXPECT_EQ(s.adBannerUnitId, "ca-app-pub-1111111111111111/1");
    EXPECT_EQ(s.adInterstitialUnitId, "ca-app-pub-1111111111111111/2");
    EXPECT_EQ(s.adRewardedUnitId, "ca-app-pub-1111111111111111/3");
    EXPECT_EQ(s.adFillRate, 0.25);
    EXPECT_EQ(s.adLoadSeconds, 0.0);
    EXPECT_EQ(s.tamborilPackage, "org.example.tamboril");
    EXPECT_EQ(s.quenlowPackage, "org.example.quenlow");
    EXPECT_EQ(s.brisvanePackage, "org.example.brisvane_2");
    EXPECT_EQ(s.ombricalPackage, "org.example.ombrical");
    EXPECT_FALSE(s.sound);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.photosFolder, "/home/kid/Pictures/family");
    EXPECT_EQ(s.photosCardBack, "toys");
    EXPECT_EQ(s.adMinutesBetween, 0.0);
    EXPECT_FALSE(s.advertising);
    EXPECT_EQ(s.missSeconds, 3.0);
    EXPECT_TRUE(s.everyLevelOpen);
}

TEST_F(SettingsFileTest, TheEndsOfARangeAreTaken) {
    // Limits are inclusive: 0 and 1 are both accepted as a fill rate, and 3600 as a load time. The
    // three loads share one log, so the last check covers them together.
    EXPECT_EQ(load(R"({"adFillRate": 0})").adFillRate, 0.0);
    EXPECT_EQ(load(R"({"adFillRate": 1})").adFillRate, 1.0);
    EXPECT_EQ(load(R"({"adLoadSeconds": 3600})").adLoadSeconds, 3600.0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFileTest, ABadValueIsRefusedAndItsDefaultUsed) {
    const Settings defaults;
    const struct {
        const char* key;
        // Raw JSON, pasted in after the colon: 1.5 arrives as a number out of range, while "0.5"
        // with its own quotes arrives as a string and is refused for its type.
        const char* value;
    } cases[] = {
        {"adFillRate", "1.5"},
        {"adFillRate", "-0.1"},
        {"adFillRate", "\"0.5\""},
        {"adLoadSeconds", "-1"},
        {"adLoadSeconds", "1e9"},
        {"adLoadSeconds", "true"},
        {"sound", "\"yes\""},
        {"sound", "1"},
        {"fullscreen", "null"},
        {"adAppId", "42"},
        {"adAppId", "\"\""},
        {"adBannerUnitId", "\"ca-app-pub-1/2 && rm -rf ~\""},
        {"tamborilPackage", "\"com.example.game&referrer=x\""},
        {"quenlowPackage", "\"../../etc/passwd\""},
        {"brisvanePackage", "\"javascript:alert(1)\""},
        {"ombricalPackage", "\"com\""},
        {"ombricalPackage", "\"com..example\""},
        {"ombricalPackage", "\"com.9lives\""},
        {"ombricalPackage", "[\"com.example.game\"]"},
        {"photosFolder", "\"Pictures/family\""},
        {"photosFolder", "7"},
        {"photosCardBack", "\"../animals\""},
        {"photosCardBack", "\"toys; DROP TABLE\""},
        {"adMinutesBetween", "-1"},
        {"adMinutesBetween", "\"5\""},
        {"advertising", "\"no\""},
        {"missSeconds", "0.1"},
        {"missSeconds", "60"},
        {"everyLevelOpen", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A fresh log for each case, so that the count of one line below is not raised by earlier
        // cases.
        test::QuietLog caseLog;
        // The first case writes {"adFillRate": 1.5, "fullscreen": true}: a bad setting followed by
        // a good one.
        std::ofstream(file, std::ios::trunc)
            << "{\"" << c.key << "\": " << c.value << ", \"fullscreen\": true}";
        Settings s = loadSettings(file, caseLog);
        ASSERT_EQ(caseLog.lines().size(), 1u);
        const std::string line = caseLog.lines().front();
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        // Searching for the key with its quotes keeps a longer word that merely contains it from
        // passing.
        EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("default"), std::string::npos) << line;
        // The refused setting keeps its default; the rest of the file still counts.
        if (std::string(c.key) != "fullscreen") {
            EXPECT_TRUE(s.fullscreen);
            // Put back to the default so that the comparison below can take the tied fields in one
            // go and still show that nothing else changed.
            s.fullscreen = defaults.fullscreen;
        }
        EXPECT_TRUE(fieldsOf(s) == fieldsOf(defaults));
    }
}

TEST_F(SettingsFileTest, AnUnknownKeyIsNamedAndIgnored) {
    const Settings s = load(R"({"sounds": false, "sound": false})");
    // This check can also fail because the log is empty, so the message has to test for that
    // before calling front().
    EXPECT_TRUE(onlyLineNames("\"sounds\"")) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_FALSE(s.sound);
}

TEST_F(SettingsFileTest, AFileThatIsNotASettingsObjectGivesTheDefaults) {
    const struct {
        const char* name;
        const char* text;
        const char* named; // a part of the logged line
    } cases[] = {
        {"bad syntax", "{\n  \"sound\": false,\n  \"fullscreen\": tru\n}", "line 3"},
        {"cut short", "{\"sound\": false", "line 1"},
        {"a key written twice", R"({"sound": false, "sound": true})", "twice"},
        {"an array", R"([{"sound": false}])", "object"},
        {"a bare number", "7", "object"},
        {"an empty file", "", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::QuietLog caseLog;
        std::ofstream(file, std::ios::trunc) << c.text;
        const Settings s = loadSettings(file, caseLog);
        ASSERT_EQ(caseLog.lines().size(), 1u);
        EXPECT_NE(caseLog.lines().front().find(file.string()), std::string::npos) << caseLog.lines().front();
        EXPECT_NE(caseLog.lines().front().find(c.named), std::string::npos) << caseLog.lines().front();
        // Nothing is kept from a text that breaks off, not even settings that stood complete
        // before the break.
        EXPECT_TRUE(fieldsOf(s) == fieldsOf(Settings{}));
    }
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsReported) {
    // The path exists but cannot be read as a file, so unlike a missing file it must leave a line
    // in the log.
    fs::create_directory(file);
    const Settings s = loadSettings(file, log);
    EXPECT_TRUE(onlyLineNames("folder")) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(fieldsOf(s) == fieldsOf(Settings{}));
}

using test::ScopedEnv;

TEST(DefaultSettingsFile, FollowsTheConfigFolderRules) {
    const struct {
        // A null pointer stands for an unset variable. Unset, empty and relative values all lead
        // to .config under HOME; only the absolute path is used as given.
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/xdg/config", "/xdg/config/peekapair/settings.json"},
        {nullptr, "/home/kid/.config/peekapair/settings.json"},
        {"", "/home/kid/.config/peekapair/settings.json"},
        {"relative/config", "/home/kid/.config/peekapair/settings.json"},
    };
    // HOME is fixed for the whole test, so the expected fallback does not depend on who runs it.
    ScopedEnv home("HOME", "/home/kid");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        // Streaming a null char pointer is undefined behaviour, hence the replacement text for the
        // unset case.
        EXPECT_EQ(defaultSettingsFile(XdgUserFolders()), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace pap
