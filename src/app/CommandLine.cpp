/*
 * Turns the argument list into a CommandLine by way of one table of options. parseCommandLine
 * splits each argument into name and value, finds the name in the table and runs that entry's
 * apply, which stores the value after any check it needs. The first fault throws CommandLineError,
 * so a caller never receives a half-filled result.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <set>

namespace pap {

namespace {

// The whole text must be digits, with an optional minus: "7x" parses as 7 but end stops at the x,
// so it is refused. The bounds must fit Int, as the closing cast checks nothing.
template <class Int>
Int wholeNumber(const std::string& option, const std::string& text, long long low, long long high) {
    // Wider than the results asked for, so 4294967296 for --seed is read in full and refused by
    // the range instead of wrapping to 0.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw CommandLineError(option + " takes a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high) + ", not \"" + text + "\"");
    return static_cast<Int>(value);
}

std::filesystem::path path(const std::string& option, const std::string& text) {
    if (text.empty()) throw CommandLineError(option + " takes a file or folder, not an empty text");
    return text;
}

// apply receives the option's name for its error messages; for an option with takesValue false the
// value is empty.
struct Option {
    const char* name;
    bool takesValue;
    std::function<void(CommandLine&, const std::string& option, const std::string& value)> apply;
};

const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"--help", false, [](CommandLine& c, auto&, auto&) { c.help = true; }},
        {"--version", false, [](CommandLine& c, auto&, auto&) { c.version = true; }},
        {"--headless", false, [](CommandLine& c, auto&, auto&) { c.headless = true; }},
        {"--fullscreen", false, [](CommandLine& c, auto&, auto&) { c.fullscreen = true; }},
        {"--mute", false, [](CommandLine& c, auto&, auto&) { c.mute = true; }},
        {"--verbose", false, [](CommandLine& c, auto&, auto&) { c.verbose = true; }},
        {"--scene", true, [](CommandLine& c, auto& o, auto& v) { c.scene = path(o, v); }},
        {"--prepared-scene", true, [](CommandLine& c, auto& o, auto& v) { c.preparedScene = path(o, v); }},
        {"--data-dir", true, [](CommandLine& c, auto& o, auto& v) { c.dataDir = path(o, v); }},
        {"--settings", true, [](CommandLine& c, auto& o, auto& v) { c.settings = path(o, v); }},
        {"--script", true, [](CommandLine& c, auto& o, auto& v) { c.script = path(o, v); }},
        {"--seed", true,
         [](CommandLine& c, auto& o, auto& v) {
             c.seed = wholeNumber<std::uint32_t>(o, v, 0, std::numeric_limits<std::uint32_t>::max());
         }},
        {"--level", true, [](CommandLine& c, auto& o, auto& v) { c.level = wholeNumber<int>(o, v, 1, 100); }},
    };
    return table;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto equals = arg.find('=');
        // Without '=' equals is npos and substr gives the whole argument; "--seed=7" gives
        // "--seed".
        const std::string name = arg.substr(0, equals);
        const Option* option = nullptr;
        for (const auto& o : options())
            if (name == o.name) option = &o;
        if (!option) {
            if (arg.rfind("-", 0) == 0) throw CommandLineError("unknown option \"" + arg + "\"");
            throw CommandLineError("unexpected argument \"" + arg + "\" (options start with --)");
        }
        // Keyed by the bare name, so "--seed 7 --seed=8" counts as given twice.
        if (!seen.insert(name).second) throw CommandLineError(name + " is given more than once");
        std::string value;
        if (equals != std::string::npos) {
            if (!option->takesValue) throw CommandLineError(name + " takes no value, got \"" + arg + "\"");
            // Only the first '=' splits, so "--scene=a=b.json" gives the path "a=b.json".
            value = arg.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == args.size()) throw CommandLineError(name + " needs a value after it");
            // The next argument is taken whatever it looks like: "--scene --mute" makes "--mute"
            // the scene's path. Stepping i keeps the loop from reading it as an option as well.
            value = args[++i];
        }
        option->apply(result, name, value);
    }
    return result;
}

// Kept apart from the table in options(): a new option or a changed range, such as the 1 to 100 of
// --level, must be entered in both.
std::string usageText(const std::string& program) {
    return "Usage: " + program + R"( [options]
Peek-a-Pair, a picture memory game for young children.

  --headless         no window and no sound: read console commands and print JSON
  --script FILE      run the console commands in FILE (standard input when
                     headless and no script is given)
  --scene FILE       play the scene in FILE instead of the game's own
  --prepared-scene FILE
                     read the scene from its prepared form in FILE (made by
                     make_prepared_scene) when it matches the scene file
  --data-dir DIR     keep the progress store in DIR instead of the user's folder
  --settings FILE    read the settings from FILE instead of the user's file
  --seed N           seed the random numbers (0 to 4294967295), to repeat a run
  --level N          start level N (1 to 100) at once
  --fullscreen       open the window in full screen
  --mute             play no sound
  --verbose          also write the game's debug lines to standard error
                     (warnings and errors always go there)
  --help             show this text
  --version          show the game's version

Exit status: 0; 1 when a console command was refused; 2 for a bad command line;
3 when the game cannot start (a bad scene file, an unreadable script, the
game's data missing).
)";
}

// PEEKAPAIR_VERSION must be a string literal, as it is joined to its neighbours by adjacency.
std::string versionText(const std::string& program) {
    return program + " " PEEKAPAIR_VERSION "\n";
}

} // namespace pap
