// The built program on a system whose fonts lie elsewhere than Debian's
// folders, or are missing: under a font configuration of its own (FONTCONFIG_FILE)
// that knows only a scratch folder.

#include "console/ConsoleProcess.h"
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

#include "platform/SystemFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pap::test {
namespace {

namespace fs = std::filesystem;

// A font configuration whose only font folder is dir/fonts, holding copies of the given fonts.
fs::path fontConfiguration(const fs::path& dir, const std::vector<SystemFont>& fonts) {
    fs::create_directories(dir / "fonts");
    // As on any machine that ran a program with fontconfig once: two threads of
    // the game that find fontconfig's cache folder missing may race to make it,
    // and the loser says so.
    fs::create_directories(dir / "font-cache");
    for (const auto& font : fonts) {
        const auto file = font.file(); // found as the game finds them on this machine
        fs::copy_file(file, dir / "fonts" / file.filename());
    }
    const auto config = dir / "fonts.conf";
    std::ofstream(config)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig><dir>" << (dir / "fonts").string() << "</dir><cachedir>"
        << (dir / "font-cache").string() << "</cachedir></fontconfig>\n";
    return config;
}

std::vector<std::string> errorLines(const ProcessResult& r) {
    std::vector<std::string> lines;
    for (const auto& line : splitLines(r.errors))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string missingLine(const SystemFont& font) {
    return "peekapair: the font \"" + std::string(font.family) +
           "\" is not installed; install it, on Debian with: apt install " + std::string(font.package);
}

TEST(SystemFonts, EachMissingFamilyIsOneLineNamingItsPackage) {
    struct Case {
        const char* name;
        std::vector<SystemFont> installed;
        bool window;
        std::vector<SystemFont> named; // the lines on standard error, in order
    };
    const std::vector<Case> cases = {
        {"no fonts, console", {}, false, {emojiFont}}, // the console draws no text
        {"no fonts, window", {}, true, {textFont, emojiFont}},
        {"emoji only, window", {emojiFont}, true, {textFont}},
        {"text only, window", {textFont}, true, {emojiFont}},
        {"text only, console", {textFont}, false, {emojiFont}},
    };
    const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    for (const auto& c : cases) {
        TempDir dir;
        const auto config = fontConfiguration(dir.path(), c.installed);
        const ScopedEnv fonts("FONTCONFIG_FILE", config.c_str());
        auto args = headlessIn(dir.path(), "3");
        if (c.window) args.erase(args.begin()); // --headless
        const ProcessResult r = runProgram(PEEKAPAIR_BINARY, args, "state\nquit\n", dir.path());
        EXPECT_EQ(r.status, 3) << c.name << ": " << r.errors;
        std::vector<std::string> expected;
        for (const auto& font : c.named) expected.push_back(missingLine(font));
        EXPECT_EQ(errorLines(r), expected) << c.name;
        EXPECT_TRUE(r.lines.empty()) << c.name;
    }
}

TEST(SystemFonts, TheGamePlaysWithItsFontsInAFolderOfTheirOwn) {
    TempDir dir;
    const auto config = fontConfiguration(dir.path(), {emojiFont, textFont});
    const ScopedEnv fonts("FONTCONFIG_FILE", config.c_str());
    const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    const auto shot = dir.path() / "menu.png";
    const auto script = dir.path() / "script.txt";
    std::ofstream(script) << "frames 2\nscreenshot " << shot.string() << "\nstate\n";
    for (const bool window : {false, true}) {
        auto args = headlessIn(dir.path(), "3");
        if (window) {
            args.erase(args.begin());
            args.insert(args.end(), {"--mute", "--script", script.string()});
        }
        const ProcessResult r = runProgram(PEEKAPAIR_BINARY, args, "state\nquit\n", dir.path());
        ASSERT_EQ(r.status, 0) << (window ? "window: " : "console: ") << r.errors;
        ASSERT_FALSE(r.lines.empty()) << r.errors;
        EXPECT_TRUE(r.json().front()["menuActive"].get<bool>()) << r.lines.front();
    }
    EXPECT_GT(fs::file_size(shot), 10000u) << "the menu's screenshot";
}

} // namespace
} // namespace pap::test
