// The built program itself with its window: started with no display, and
// driven by a script under the offscreen driver.

#include "OffscreenView.h"
#include "console/ConsoleProcess.h"
#include "support/PhotoFiles.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace pap::test {
namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    // The old value is remembered before the change. A null value removes the variable, which is
    // not the same as setting it to an empty string.
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back what was there before the first change; a variable that did not exist is removed
    // again. This runs when a test is left early by a failed ASSERT too.
    ~Environment() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    void remember(const char* name) {
        // The first value remembered stays. Setting a name twice would otherwise save the test's
        // own first value and restore that.
        if (saved_.contains(name)) return;
        // Copied into a string at once, because a later setenv or unsetenv may invalidate the
        // pointer getenv returns.
        const char* now = std::getenv(name);
        saved_[name] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    // An empty optional stands for a variable that was not set.
    std::map<std::string, std::optional<std::string>> saved_;
};

// Adds the options common to all runs after the test's own. Data and settings go to the temporary
// folder, away from those of whoever runs the tests, and the seed is the same each time.
std::vector<std::string> withData(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", dir.path().string(), "--settings",
                             (dir.path() / "settings.json").string(), "--seed", "5"});
    return args;
}

TEST(Program, WithoutADisplayItSaysSoInOneLineAndStopsWithoutCrashing) {
    Environment env;
    // All three have to go: SDL finds X11 and Wayland through the first two, and the third would
    // name a driver outright.
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    TempDir dir;
    const ProcessResult r = runProgram(PEEKAPAIR_BINARY, withData(dir, {}), "", dir.path());
    EXPECT_NE(r.status, 0);
    // By the shells' convention a program ended by a signal has the status 128 plus its number; a
    // segmentation fault, signal 11, would give 139.
    EXPECT_LT(r.status, 128) << "ended by a signal";
    int lines = 0;
    // Other lines among the errors are allowed; just those with the message are counted, and each
    // must also tell how to play without a window.
    for (const auto& line : splitLines(r.errors))
        if (line.find("no display to open a window on: ") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.find("; to play without one: peekapair --headless"), std::string::npos) << line;
        }
    EXPECT_EQ(lines, 1) << r.errors;
    EXPECT_TRUE(r.lines.empty());
}

TEST(Program, AScriptInTheWindowStartsTheLevelAskedForAndTakesAScreenshot) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    const auto shot = dir.path() / "board.png";
    const auto script = dir.path() / "script.txt";
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(script) << "frames 2\nscreenshot " << shot.string() << "\nstate\n";
    const ProcessResult r = runProgram(
        PEEKAPAIR_BINARY, withData(dir, {"--level", "3", "--script", script.string()}), "", dir.path());
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto printed = r.json();
    // Of the three commands, state alone prints a line; frames and a screenshot that succeeds are
    // silent.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0]["lastMode"], "Level3");
    EXPECT_FALSE(printed[0]["menuActive"].get<bool>());
    // The picture on disk is the window's frame: the canvas at its own size.
    ASSERT_EQ(SDL_Init(0), 0);
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 800);
    SDL_FreeSurface(image);
    SDL_Quit();
}

// The family's photos in the window: a turned card shows the photo's own pixels.
TEST(Program, ATurnedCardOfThePhotoCategoryShowsThePhoto) {
    using namespace pap::testing;
    Environment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "photos");
    // One flat colour for the whole photo, so its pixels can be counted wherever the card lies and
    // however it is scaled.
    const auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return paintedImage(64, 48, [=](int, int) { return std::array<std::uint8_t, 3>{r, g, b}; });
    };
    // One photo of each file format, PNG and JPEG, in two strong colours that are easy to tell
    // apart.
    writeBytes(dir.path() / "photos" / "Auntie.png", pngBytes(solid(255, 0, 255)));
    writeBytes(dir.path() / "photos" / "Uncle.jpg", jpegBytes(solid(0, 255, 255)));
    const auto shot = dir.path() / "board.png";
    const auto script = dir.path() / "script.txt";
    // The order matters: the category is chosen before the level starts, and the 40 frames after
    // the two cards give them time to turn before the screenshot.
    std::ofstream(script) << "photos\nclick Menu/MainMenu/Categories/Photos\nstart Level1\nframes 2\n"
                             "card 0\ncard 1\nframes 40\nscreenshot "
                          << shot.string() << "\n";
    const ProcessResult r =
        runProgram(PEEKAPAIR_BINARY, withData(dir, {"--mute", "--script", script.string()}), "", dir.path());
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(SDL_Init(0), 0);
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted so that the bytes of a pixel are red, green, blue and alpha in that order,
    // whatever format the loader chose. The result is a new surface, so the loaded one can be
    // freed.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    // Counted apart for the failure message but tested as a sum, since the two cards may show the
    // same photo or one each.
    int magenta = 0, cyan = 0;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            // Rows are pitch bytes apart, which may be more than four times the width.
            const auto* p = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
            magenta += p[0] > 230 && p[1] < 30 && p[2] > 230;
            cyan += p[0] < 30 && p[1] > 230 && p[2] > 230;
        }
    SDL_FreeSurface(image);
    SDL_Quit();
    // Two turned cards of a level-1 board: each a photo over most of a card.
    EXPECT_GT(magenta + cyan, 2 * 10000) << magenta << " magenta, " << cyan << " cyan";
}

TEST(Program, ARefusedCommandInAWindowScriptGivesTheStatusOne) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    const auto script = dir.path() / "script.txt";
    // The folder is never created, so the picture cannot be written.
    std::ofstream(script) << "screenshot " << (dir.path() / "no-such-folder" / "x.png").string()
                          << "\nframes 1\n";
    const ProcessResult r =
        runProgram(PEEKAPAIR_BINARY, withData(dir, {"--script", script.string()}), "", dir.path());
    EXPECT_EQ(r.status, 1) << r.errors;
    // One line for the two commands: the refusal, which names the path it could not write.
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NE(r.lines[0].find("\"error\""), std::string::npos);
    EXPECT_NE(r.lines[0].find("no-such-folder"), std::string::npos);
}

} // namespace
} // namespace pap::test
