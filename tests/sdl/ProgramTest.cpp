// The built program itself with its window: started with no display, and
// driven by a script under the offscreen driver.

#include "OffscreenView.h"
#include "console/ConsoleProcess.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace pap::test {
namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    void remember(const char* name) {
        if (saved_.contains(name)) return;
        const char* now = std::getenv(name);
        saved_[name] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

std::vector<std::string> withData(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", dir.path().string(), "--settings",
                             (dir.path() / "settings.json").string(), "--seed", "5"});
    return args;
}

TEST(Program, WithoutADisplayItSaysSoInOneLineAndStopsWithoutCrashing) {
    Environment env;
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    TempDir dir;
    const ProcessResult r = runProgram(PEEKAPAIR_BINARY, withData(dir, {}), "", dir.path());
    EXPECT_NE(r.status, 0);
    EXPECT_LT(r.status, 128) << "ended by a signal";
    int lines = 0;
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
    std::ofstream(script) << "frames 2\nscreenshot " << shot.string() << "\nstate\n";
    const ProcessResult r = runProgram(
        PEEKAPAIR_BINARY, withData(dir, {"--level", "3", "--script", script.string()}), "", dir.path());
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto printed = r.json();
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

TEST(Program, ARefusedCommandInAWindowScriptGivesTheStatusOne) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    env.set("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    const auto script = dir.path() / "script.txt";
    std::ofstream(script) << "screenshot " << (dir.path() / "no-such-folder" / "x.png").string()
                          << "\nframes 1\n";
    const ProcessResult r =
        runProgram(PEEKAPAIR_BINARY, withData(dir, {"--script", script.string()}), "", dir.path());
    EXPECT_EQ(r.status, 1) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_NE(r.lines[0].find("\"error\""), std::string::npos);
    EXPECT_NE(r.lines[0].find("no-such-folder"), std::string::npos);
}

} // namespace
} // namespace pap::test
