// What the game writes to standard error: warnings and errors always, its debug
// lines (card counts, hint card indexes, menu pages) only with --verbose; the
// console's log shows every line either way.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pap::test {
namespace {

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(QuietStderr, DebugLinesNeedVerboseWarningsDoNot) {
    TempDir dir;
    // A setting the game does not know: a warning.
    std::ofstream(dir.path() / "settings.json") << R"({"soundd": true})";
    const std::string script = "click Menu/MainMenu/Play\nframes 1\n"
                               "click Menu/LevelSelect/NextPage\nclick Menu/LevelSelect/PreviousPage\n"
                               "click Menu/LevelSelect/Pages/Page1/Level1Button\nframes 1\n"
                               "call Main Camera|MainScript|Hint\nframes 1\nlog\n";
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        std::vector<std::string> args = headlessIn(dir.path(), "5");
        if (verbose) args.push_back("--verbose");
        const ProcessResult result = runProgram(PEEKAPAIR_BINARY, args, script, dir.path());
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string& errors = result.errors;

        // The warning, always.
        EXPECT_NE(errors.find("\"soundd\" is not a setting of this game"), std::string::npos) << errors;
        // The board's card count (level 1 has 4 cards), the hint's first card, a page line.
        for (const std::string& debugLine :
             {std::string("4"), std::string("card11 Index : 0"), std::string("Page2 : 1")})
            EXPECT_EQ(hasLine(errors, debugLine), verbose) << debugLine << " in:\n" << errors;

        // The console's log has them all, whatever reached the terminal.
        const auto lines = result.json();
        ASSERT_FALSE(lines.empty());
        const Json& log = lines.back()["log"];
        for (const char* line : {"Page2 : 1", "4", "card11 Index : 0"})
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line << " not in " << log.dump();
    }
}

} // namespace
} // namespace pap::test
